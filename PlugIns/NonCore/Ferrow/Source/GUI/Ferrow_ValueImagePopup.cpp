/*
 * A popup whose face and menu items are pictures, keyed by the display text of its integer
 * parameter's value. `readAttributes` loads three picture lists. `updateFromParameter` stores the
 * current value text and repaints. `paintButton` draws the active picture for that text.
 * `buildMenu` walks the parameter's value range through its taper and display delegates. Neither
 * `updateFromParameter` nor `buildMenu` does anything until `setEffectParameters` has been given
 * an interface.
 */
#include "Ferrow_ValueImagePopup.h"

#include "JEX_PopupMenu.h"
#include "QVR_CParameter.h"
#include "QVR_CString.h"
#include "QVR_IYCBEffectParameters.h"
#include "QVR_Results.h"

#include <cstring>

namespace Ferrow
{
namespace
{
/** The longest value text the popup takes from its parameter. */
constexpr int32_t cValueTextLength = 128;
} // namespace

void Ferrow_ValueImagePopup::readAttributes(juce::XmlElement* element)
{
    // The base attributes are read first, then the three lists under their attribute names.
    JEX_Popup::readAttributes(element);
    mActiveItems.readAttributes(element, "activeItems");
    mInactiveItems.readAttributes(element, "inactiveItems");
    mSelectedItems.readAttributes(element, "selectedItems");
}

void Ferrow_ValueImagePopup::paintButton(juce::Graphics& g, bool, bool)
{
    // Nothing is drawn when the active list has no picture for the current text.
    if (juce::Image* face = mActiveItems.getImageWithID(mCurrentValueText))
        g.drawImageAt(*face, mActiveItems.x, mActiveItems.y);
}

void Ferrow_ValueImagePopup::buildMenu(juce::Component* component, JEX_PopupMenu* menu)
{
    auto* popup = dynamic_cast<Ferrow_ValueImagePopup*>(component);
    // The view type must match exactly, so a popup of another registered class is refused even
    // though it derives from this one.
    if (menu == nullptr || popup == nullptr || std::strcmp(popup->getViewType(), getViewType()) != 0 ||
        mEffectParameters == nullptr || popup->getParameterID().isEmpty())
        return;

    QVR_IParameter* parameter = nullptr;
    int32_t current = 0;
    if (mEffectParameters->GetParameter(popup->getParameterID().toRawUTF8(), &parameter) != QVR_SUCCESS ||
        parameter == nullptr || !parameter->GetValueAsInt32(&current))
        return;
    auto* integer = dynamic_cast<QVR_CParameter<int32_t>*>(parameter);
    if (integer == nullptr || integer->TaperDelegate() == nullptr || integer->DisplayDelegate() == nullptr)
        return;

    // 64-bit arithmetic: a range spanning the whole int32 neither overflows nor loops forever.
    const int64_t steps = integer->GetNumberOfSteps();
    const int64_t minimum = integer->TaperDelegate()->GetMinimumValue();
    const int64_t maximum = integer->TaperDelegate()->GetMaximumValue();
    // For example, minimum 0, maximum 11 and 12 steps give a range of 12 and a stride of 1, so the
    // values are 0..11. With 4 steps the stride is 3, giving 0, 3, 6 and 9. With 5 steps, 12 % 5 =
    // 2, so no menu is built.
    if (steps == 0 || (maximum - minimum + 1) % steps != 0)
        return;
    const int64_t stride = (maximum - minimum + 1) / steps;
    // A negative step count or an inverted range gives a stride of zero or less, which would not
    // advance the loop.
    if (stride <= 0)
        return;
    for (int64_t v = minimum; v <= maximum; v += stride)
    {
        QVR_CString text;
        // A value with no display text gets no item, and the walk goes on.
        if (!integer->DisplayDelegate()->ValueToString(static_cast<int32_t>(v), &text))
            continue;
        const juce::String valueText = juce::String::fromUTF8(text.CString());
        // The current value is recognised by its text, not by its number.
        const JEX_Image_List& list = valueText == mCurrentValueText ? mSelectedItems : mInactiveItems;
        if (juce::Image* image = list.getImageWithID(valueText))
            menu->addImageItem(static_cast<int>(v), image, nullptr);
    }
}

void Ferrow_ValueImagePopup::updateFromParameter(const char* id)
{
    QVR_IParameter* parameter = nullptr;
    int32_t value = 0;
    QVR_CString text;
    // Any failed read leaves the stored text and the face as they were. The value text is limited
    // to 128 characters.
    if (mEffectParameters == nullptr || id == nullptr ||
        mEffectParameters->GetParameter(id, &parameter) != QVR_SUCCESS || parameter == nullptr ||
        !parameter->GetValueAsInt32(&value) || !parameter->GetValueString(cValueTextLength, &text))
        return;
    setCurrentValueText(juce::String::fromUTF8(text.CString()));
    repaintComponent();
}
} // namespace Ferrow
