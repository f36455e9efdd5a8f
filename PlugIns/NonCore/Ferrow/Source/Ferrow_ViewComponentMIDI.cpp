/*
 * Gives the editor its side of MIDI learn. QVR_CMidiLearnViewDelegate holds a copy of the
 * parameter object's controller map (one parameter index per controller, csUnmapped when free) and
 * learn target, read back through custom data in refresh. Ferrow_ViewComponentMIDI catches a
 * mouse-up that carries the learn shortcut on a control and asks the view delegate to run the
 * menu, which refreshes the copy first. ContextMenuDelegate, made for that one menu, builds its
 * items from the copy and, on a choice, changes the copy and sends each change as a custom-data
 * block (learn target, assign or forget). Key presses are recorded only to keep the shortcut off
 * while a key is held.
 */
#include "Ferrow_ViewComponentMIDI.h"

#include "JEX_Base.h"
#include "JEX_Button.h"
#include "JEX_Knob.h"
#include "JEX_PopupMenu.h"
#include "QVR_CEffectGUI.h"
#include "QVR_CHostServices.h"
#include "QVR_CString.h"
#include "QVR_Results.h"
#include "QVR_VController.h"

#include <algorithm>
#include <iterator>

namespace
{
/** The controllers' meanings, appended to their menu texts. */
struct SControllerText
{
    int controller;
    const char* text;
    // When false, the meaning is dropped once the controller drives a parameter, and that
    // parameter's name follows instead.
    bool always; // also when the controller drives a parameter
};
constexpr SControllerText cControllerTexts[] = {
    {1, " Mod Wheel", false},      {5, " Glide Time", false},         {6, " RPN Data Entry", true},
    {7, " Volume", false},         {11, " Expression", false},        {64, " Sustain Pedal", false},
    {65, " Glide On Off", false},  {100, " RPN Select LSB", true},    {101, " RPN Select MSB", true},
    {120, " All Sound Off", true}, {121, " Reset Controllers", true}, {123, " All Notes Off", true}};

/** Knobs, sliders, popups and buttons (and their subclasses) offer MIDI learn: the controls whose widget is
    a slider or a button. */
bool OffersLearn(juce::Component* c)
{
    // The JEX_Base test matters beyond widget type: findParameterIndex and buildMenu read the
    // parameter ID through it.
    return dynamic_cast<JEX_Base*>(c) != nullptr &&
           (dynamic_cast<juce::Slider*>(c) != nullptr || dynamic_cast<JEX_Button*>(c) != nullptr);
}

juce::String ToString(const QVR_CString& text)
{
    return juce::String::fromUTF8(text.CString());
}
} // namespace

// ---------------------------------------------------------------------------------------------------------
// QVR_CMidiLearnViewDelegate

QVR_CMidiLearnViewDelegate::QVR_CMidiLearnViewDelegate(QVR_CEffectGUI* gui)
    : mParameters(gui != nullptr ? gui->GetEffectParameters() : nullptr)
{
    // Every controller starts free, so a missing parameter object or a failed first read leaves an
    // all-free map.
    std::fill(std::begin(mControllerMap), std::end(mControllerMap), csUnmapped);
    if (mParameters != nullptr)
        refresh();
}

void QVR_CMidiLearnViewDelegate::refresh()
{
    if (mParameters == nullptr)
        return;
    uint32_t written = 0;
    // Each read asks for the whole of its copy: 128 words (512 bytes) for the map, one word for
    // the target.
    mParameters->GetCustomData(csControllerMapID, sizeof mControllerMap, mControllerMap, &written);
    mParameters->GetCustomData(csLearnTargetID, sizeof mLearnTarget, &mLearnTarget, &written);
}

bool QVR_CMidiLearnViewDelegate::findParameterIndex(juce::Component* component, int32_t& index) const
{
    auto* base = dynamic_cast<JEX_Base*>(component);
    // Set before the test, so every false return leaves index at -1.
    index = -1;
    // A success code with a negative index still counts as an unknown parameter.
    return base != nullptr && mParameters != nullptr &&
           mParameters->GetParameterIndex(base->getParameterID().toRawUTF8(), &index) == QVR_SUCCESS &&
           index >= 0;
}

int32_t QVR_CMidiLearnViewDelegate::controllerOf(int32_t index) const
{
    // The first match wins, so with map[7] and map[64] both 3, controllerOf(3) gives 7.
    const auto found = std::find(std::begin(mControllerMap), std::end(mControllerMap), index);
    return found != std::end(mControllerMap) ? static_cast<int32_t>(found - std::begin(mControllerMap)) : -1;
}

juce::String QVR_CMidiLearnViewDelegate::parameterName(const juce::String& id) const
{
    QVR_CString name;
    if (mParameters != nullptr)
        mParameters->GetParameterName(id.toRawUTF8(), &name);
    return ToString(name);
}

juce::String QVR_CMidiLearnViewDelegate::parameterNameOfIndex(int32_t index) const
{
    QVR_CString id;
    if (mParameters != nullptr)
        mParameters->GetParameterIDFromIndex(index, &id);
    // Two lookups: index to parameter ID, then ID to name.
    return parameterName(ToString(id));
}

void QVR_CMidiLearnViewDelegate::send(uint32_t blockID, const int32_t* words, uint32_t count)
{
    // The size is in bytes: two words send 8 bytes.
    if (mParameters != nullptr)
        mParameters->SetCustomData(blockID, count * static_cast<uint32_t>(sizeof(int32_t)), words);
}

bool QVR_CMidiLearnViewDelegate::showContextMenu(juce::Component* component, const juce::MouseEvent& event)
{
    if (!OffersLearn(component) || mParameters == nullptr)
        return false;
    // A control bound to an ID the parameter object does not know gets no menu (its index would be -1,
    // which every free controller holds).
    int32_t index = -1;
    if (!findParameterIndex(component, index))
        return false;
    // Read again so the menu shows any change made on the parameter object since the last read.
    refresh();
    JEX_PopupMenu menu;
    ContextMenuDelegate delegate(*this);
    menu.doPopupMenu(&delegate, component, event);
    // True whatever was picked, so the caller treats the click as handled.
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// ContextMenuDelegate

bool ContextMenuDelegate::isReserved(int controller)
{
    // The six controllers flagged `always` in cControllerTexts; they appear in the menu but cannot
    // be picked.
    return controller == 6 || controller == 100 || controller == 101 || controller == 120 ||
           controller == 121 || controller == 123;
}

juce::String ContextMenuDelegate::controllerText(int controller) const
{
    // The controller indexes the 128-entry map directly, so it must be 0..127, the only range
    // buildMenu passes.
    const int32_t drives = mView.mControllerMap[controller];
    juce::String text = "CC" + juce::String(controller);
    for (const SControllerText& meaning : cControllerTexts)
        if (meaning.controller == controller &&
            (meaning.always || drives == QVR_CMidiLearnViewDelegate::csUnmapped))
            text << meaning.text;
    // E.g. a free CC7 reads "CC7 Volume"; CC7 driving a parameter reads "CC7 " and that
    // parameter's name; CC6 keeps " RPN Data Entry" either way.
    if (drives != QVR_CMidiLearnViewDelegate::csUnmapped)
        text << " " << mView.parameterNameOfIndex(drives);
    return text;
}

void ContextMenuDelegate::buildMenu(juce::Component* component, JEX_PopupMenu* menu)
{
    int32_t index = -1;
    if (menu == nullptr || !mView.findParameterIndex(component, index))
        return;
    const int32_t controller = mView.controllerOf(index);
    // findParameterIndex already required a JEX_Base, so this cast gives a non-null pointer.
    menu->addItem(eItem_Name, mView.parameterName(dynamic_cast<JEX_Base*>(component)->getParameterID()),
                  false);
    // The name, assignment and Assign heading are disabled items that serve as labels.
    menu->addItem(
        eItem_Assignment,
        controller >= 0 ? "assigned to CC" + juce::String(controller) : juce::String("not assigned"), false);
    menu->addSeparator();
    menu->addItem(eItem_Learn, "Learn", true);
    menu->addItem(eItem_Forget, "Forget", controller >= 0);
    menu->addSeparator();
    menu->addItem(eItem_Assign, "Assign", false);
    // Items 5..132 are CC0..CC127; each is ticked when it drives this parameter, so several can be
    // ticked at once.
    for (int n = 0; n < QVR_CMidiLearnViewDelegate::csNumControllers; ++n)
        menu->addItem(eItem_FirstController + n, controllerText(n), !isReserved(n),
                      mView.mControllerMap[n] == index);
}

void ContextMenuDelegate::cancelLearn()
{
    if (mView.mLearnTarget == QVR_CMidiLearnViewDelegate::csNotLearning)
        return;
    mView.mLearnTarget = QVR_CMidiLearnViewDelegate::csNotLearning;
    // Sent only when a learn was armed, so Forget with nothing pending sends no learn-target
    // block.
    mView.send(QVR_CMidiLearnViewDelegate::csLearnTargetID, &mView.mLearnTarget, 1);
}

void ContextMenuDelegate::forgetController(int32_t index)
{
    const int32_t controller = mView.controllerOf(index);
    if (controller >= 0)
        mView.mControllerMap[controller] = QVR_CMidiLearnViewDelegate::csUnmapped;
    // Sent also without a controller: the parameter object then changes nothing.
    const int32_t words[2] = {0, index};
    // The block is {0, index}: forgetting parameter 3 sends the words 0 and 3.
    mView.send(QVR_CMidiLearnViewDelegate::csForgetID, words, 2);
}

void ContextMenuDelegate::handleMenu(juce::Component* component, int itemID)
{
    int32_t index = -1;
    // IDs outside 0..133 or an unknown parameter do nothing; the label items pass this test but
    // match no branch.
    if (itemID < eItem_Name || itemID > eItem_Last || !mView.findParameterIndex(component, index))
        return;
    if (itemID == eItem_Learn)
    {
        // The parameter's current controller is freed first, then it is armed; choosing Learn
        // again for the armed parameter sends no second target block.
        forgetController(index);
        if (mView.mLearnTarget != index)
        {
            mView.mLearnTarget = index;
            mView.send(QVR_CMidiLearnViewDelegate::csLearnTargetID, &mView.mLearnTarget, 1);
        }
    }
    else if (itemID == eItem_Forget)
    {
        cancelLearn();
        forgetController(index);
    }
    else if (itemID >= eItem_FirstController && itemID < eItem_Last)
    {
        // E.g. item 12 gives controller 7.
        const int controller = itemID - eItem_FirstController;
        // Any pending learn stops and the parameter's lowest controller is freed before the chosen
        // one is set.
        cancelLearn();
        forgetController(index);
        if (mView.mControllerMap[controller] != index)
        {
            // Whatever parameter the controller drove loses it.
            mView.mControllerMap[controller] = index;
            const int32_t words[2] = {controller, index};
            mView.send(QVR_CMidiLearnViewDelegate::csAssignID, words, 2);
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// Ferrow_ViewComponentMIDI

Ferrow_ViewComponentMIDI::Ferrow_ViewComponentMIDI(QVR_CEffectGUI* gui)
    : JEX_ContentView(gui), mViewDelegate(gui)
{
    addKeyListener(this);
    // The editor object makes its controller before its view; a missing one is reported, and learn stays on.
    QVR_VController* controller = GetEffectGUI() != nullptr ? GetEffectGUI()->GetController() : nullptr;
    if (controller == nullptr)
    {
        QVR_CHostServices::HandleAssertFailure("Ferrow_ViewComponentMIDI", 38, "controller", 1);
        return;
    }
    uint8_t offline = 0;
    // Learn stays on when the query fails; it goes off only when the call succeeds and reports a
    // non-zero flag.
    mLearnEnabled = controller->GetIsOfflane(&offline) != QVR_SUCCESS || offline == 0;
}

Ferrow_ViewComponentMIDI::~Ferrow_ViewComponentMIDI()
{
    removeKeyListener(this);
}

bool Ferrow_ViewComponentMIDI::isMidiLearnShortCut(const juce::ModifierKeys& mods)
{
    // Exactly one button must be down; left with right gives 2 and no shortcut.
    const int buttons = (mods.isLeftButtonDown() ? 1 : 0) + (mods.isRightButtonDown() ? 1 : 0) +
                        (mods.isMiddleButtonDown() ? 1 : 0);
    // keyStateChanged resets the record to a KeyPress with code 0, so only a key seen since the
    // last state change blocks the shortcut.
    const bool noKeyHeld = mLastKeyPress.getKeyCode() == 0;
    if (buttons != 1 || !noKeyHeld || mods.isShiftDown() || mods.isAltDown())
        return false;
    // Ctrl with the left button, command up. Where JUCE has no separate command key (Linux) it reports Ctrl
    // as command as well, so this form never holds there and the right button alone is the shortcut.
    if (mods.isCtrlDown() && mods.isLeftButtonDown() && !mods.isCommandDown())
        return true;
    return mods.isRightButtonDown() && !mods.isCtrlDown() && !mods.isCommandDown();
}

bool Ferrow_ViewComponentMIDI::handleParameterMouseDown(juce::Component* c, const juce::MouseEvent& e)
{
    // The shortcut's press is kept from the host and the control; the menu opens on its mouse-up.
    if (isMidiLearnShortCut(e.mods))
        return true;
    return JEX_ContentView::handleParameterMouseDown(c, e);
}

bool Ferrow_ViewComponentMIDI::handleParameterMouseUp(juce::Component* c, const juce::MouseEvent& e)
{
    // showContextMenu can still decline (not a learn control, or an unknown parameter), and then
    // the mouse-up goes on to the base class.
    if (mLearnEnabled && isMidiLearnShortCut(e.mods) && mViewDelegate.showContextMenu(c, e))
        return true;
    return JEX_ContentView::handleParameterMouseUp(c, e);
}

bool Ferrow_ViewComponentMIDI::keyPressed(const juce::KeyPress& key, juce::Component*)
{
    // Kept only for isMidiLearnShortCut; false lets the key reach other listeners.
    mLastKeyPress = key;
    return false;
}

bool Ferrow_ViewComponentMIDI::keyStateChanged(bool, juce::Component*)
{
    // Any change of key state, press or release, clears the record.
    mLastKeyPress = juce::KeyPress();
    return false;
}
