/*
 * The root view of a layout-built editor. Multimaps keyed by parameter ID or meter key bind its
 * controls to parameter views, display conditions and meters, and it routes the host's calls to
 * them. updateParameter passes a change to each bound parameter view, then reevaluateConditions
 * recomputes visibility, enabling and layout for controls whose conditions test that parameter.
 * timerWakeup polls the controller once per meter key. While alive, each view's look is JUCE's
 * default; on destruction, the default passes back to the latest surviving view.
 */
#include "JEX_ContentView.h"

#include "JEX_Base.h"
#include "JEX_Button.h"
#include "JEX_Image_Loader.h"
#include "JEX_Knob.h"
#include "JEX_Popup.h"
#include "JEX_Slider.h"
#include "JEX_EditText.h"
#include "JEX_Face_Limits.h"
#include "JEX_Reveal.h"
#include "JEX_Tab.h"
#include "JEX_Tab_Manager.h"
#include "JEX_PopupMenu.h"
#include "QVR_CParameter.h"
#include "JEX_ParameterView.h"
#include "JEX_StaticText.h"
#include "JEX_Utils.h"
#include "JEX_XML.h"
#include "JEX_XML_ObjectList.h"
#include "QVR_CEffectGUI.h"
#include "QVR_IParameter.h"
#include "QVR_CHostServices.h"
#include "QVR_Results.h"
#include "QVR_VController.h"
#include "StCurrentFile.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace
{
// Carries a type as a value, so the generic lambda in registerViewForParameterUpdates can choose
// which parameter-view class to build.
template <class T> struct Tag
{
    using type = T;
};

/** The views alive in this module, most recent last: the latest one's look is JUCE's default look, which
    is what JUCE resolves font faces through. */
juce::Array<JEX_ContentView*>& LiveViews()
{
    // A function-local static, made on first use. installLook appends and uninstallLook removes,
    // so the latest live view stays last.
    static juce::Array<JEX_ContentView*> sViews;
    return sViews;
}

} // namespace

// The decode account is held through a shared_ptr, so holders obtained through decodeAccountOf
// keep it alive while they hold it. It is told its view here.
JEX_ContentView::JEX_ContentView(QVR_CEffectGUI* gui)
    : QVR_JuceContentView(juce::Colours::darkgrey, gui),
      mDecodeAccount(std::make_shared<JEX_Decode_Account>())
{
    mDecodeAccount->setView(this);
    installLook();
}

// Returns the component itself when it is a content view, otherwise its nearest ancestor that is
// one, or null.
JEX_ContentView* JEX_ContentView::of(juce::Component* component)
{
    if (component == nullptr)
        return nullptr;
    if (auto* view = dynamic_cast<JEX_ContentView*>(component))
        return view;
    return component->findParentComponentOfClass<JEX_ContentView>();
}

// Null when the component lies under no content view.
std::shared_ptr<JEX_Decode_Account> JEX_ContentView::decodeAccountOf(juce::Component* component)
{
    JEX_ContentView* view = of(component);
    return view != nullptr ? view->mDecodeAccount : nullptr;
}

// Parameter views and the tab manager go first, because the parameter views point at controls in
// the subtree that deleteSubtree then removes. The look is uninstalled last, once no child can use
// it.
JEX_ContentView::~JEX_ContentView()
{
    mTabManager.reset();
    mParameterViews.clear();
    JEX_Utils::deleteSubtree(this);
    uninstallLook();
}

// The look goes on this view and becomes JUCE's default, so the newest view sets how font faces
// resolve.
void JEX_ContentView::installLook()
{
    setLookAndFeel(&mLook);
    juce::LookAndFeel::setDefaultLookAndFeel(&mLook);
    LiveViews().add(this);
}

// If this view's look is still the default, the default passes to the most recent live view's
// look, or back to JUCE's own when none remain. If another view installed its look since, that
// look stays.
void JEX_ContentView::uninstallLook()
{
    LiveViews().removeFirstMatchingValue(this);
    setLookAndFeel(nullptr);
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == &mLook)
        juce::LookAndFeel::setDefaultLookAndFeel(LiveViews().isEmpty() ? nullptr
                                                                       : &LiveViews().getLast()->mLook);
}

void JEX_ContentView::addExtraViewMgr(JEX_View_Mgr* manager)
{
    if (manager != nullptr)
        mExtraViewMgrs.push_back(manager);
}

// Records the innermost layout file being read, so fault messages can name it.
void JEX_ContentView::readAttributes(juce::XmlElement* root)
{
    mRootLayout = StCurrentFile::innermost();
    mBackground.readAttributes(root, "background");
    if (juce::Image* image = mBackground.getImage())
        setBackgroundImage(image, true);
}

// Returns true within the limit. Past it, the fault is recorded and traced only when
// noteLayoutFault returns true.
bool JEX_ContentView::checkCoveredPixels()
{
    if (JEX_Face_Limits::coveredPixels(*this) <= JEX_Face_Limits::csMaxCoveredPixels)
        return true;
    const juce::String fault = "editor layout \"" + mRootLayout + "\" cannot be shown: its views cover " +
                               JEX_Face_Limits::describeCoveragePastMax();
    if (noteLayoutFault(fault))
        QVR_CHostServices::Trace(QVR_CHostServices::cTracePriorityError, "%s", fault.toRawUTF8());
    return false;
}

void JEX_ContentView::mouseDown(const juce::MouseEvent&)
{
    // A click on the background closes an open popup view.
    if (mTabManager)
        mTabManager->hideDisplayView(this);
}

// An empty string for components that are not JEX_Base controls.
juce::String JEX_ContentView::boundID(juce::Component* c)
{
    auto* base = dynamic_cast<JEX_Base*>(c);
    return base != nullptr ? base->getParameterID() : juce::String();
}

// Recurses over the whole subtree and skips the view itself. A null id matches every control,
// which is how clearControlHighlightInfo turns all highlights off.
void JEX_ContentView::walkHighlight(juce::Component* c, const juce::String* id, bool on,
                                    JEX_EHighlightColor colour)
{
    if (auto* base = dynamic_cast<JEX_Base*>(c); base != nullptr && c != this)
        if (id == nullptr || base->getParameterID() == *id)
            base->setHighlightInfo(on, colour);
    for (int i = 0; i < c->getNumChildComponents(); ++i)
        walkHighlight(c->getChildComponent(i), id, on, colour);
}

int32_t JEX_ContentView::setControlHighlightInfo(const char* id, bool on, QVR_EHighlightColor colour)
{
    // A null id becomes an empty string, which matches only controls whose parameter ID is empty.
    const juce::String wanted = juce::String::fromUTF8(id != nullptr ? id : "");
    // The host's colour number goes on unchanged; numbers outside the four draw nothing.
    walkHighlight(this, &wanted, on, static_cast<JEX_EHighlightColor>(colour));
    return QVR_SUCCESS;
}

int32_t JEX_ContentView::clearControlHighlightInfo()
{
    walkHighlight(this, nullptr, false, eHighlightColor_Red);
    return QVR_SUCCESS;
}

int32_t JEX_ContentView::TimerWakeup()
{
    return timerWakeup();
}

// Several controls can show one meter, so the multimap groups them by key. The loop reads level,
// clip state and peak once per key and passes them to every control under that key. If any read
// fails, that key's controls are left unchanged.
int32_t JEX_ContentView::timerWakeup()
{
    QVR_VController* controller = GetController();
    if (controller == nullptr)
        return QVR_SUCCESS;
    for (auto it = mMeters.begin(); it != mMeters.end();)
    {
        const uint32_t key = it->first;
        const auto end = mMeters.upper_bound(key);
        float level = 0.0f, peak = 0.0f;
        uint8_t clipped = 0;
        if (controller->GetCurrentMeterValue(key, &level) == QVR_SUCCESS &&
            controller->GetMeterClipped(key, &clipped) == QVR_SUCCESS &&
            controller->GetMeterPeakValue(key, &peak) == QVR_SUCCESS)
        {
            const juce::String id = JEX_MeterKey::toString(key);
            // The controls are copied before any is called, so the calls do not run over multimap
            // iterators while updateMeter acts.
            std::vector<JEX_Base*> controls;
            for (auto entry = it; entry != end; ++entry)
                controls.push_back(entry->second);
            for (JEX_Base* control : controls)
                if (control != nullptr)
                    control->updateMeter(id, level, peak, clipped != 0);
        }
        // The next key is looked up again rather than reusing end, so entries added or erased
        // during the updates leave no stale iterator.
        it = mMeters.upper_bound(key);
    }
    return QVR_SUCCESS;
}

// The string ID is turned into the numeric key. Several controls may share one key.
void JEX_ContentView::registerMeter(JEX_Base* control, juce::String& id)
{
    if (control != nullptr)
        mMeters.emplace(JEX_MeterKey::fromString(id), control);
}

// Erases only the first match, so a control registered twice under one key keeps one entry.
void JEX_ContentView::unregisterMeter(JEX_Base* control, juce::String& id)
{
    if (control == nullptr)
        return;
    const auto range = mMeters.equal_range(JEX_MeterKey::fromString(id));
    for (auto it = range.first; it != range.second; ++it)
        if (it->second == control)
        {
            mMeters.erase(it);
            return;
        }
}

void JEX_ContentView::clearMeter(juce::String& id)
{
    if (QVR_VController* controller = GetController())
        controller->ClearMeterClipped(JEX_MeterKey::fromString(id));
}

void JEX_ContentView::clearAllMeters()
{
    QVR_VController* controller = GetController();
    if (controller == nullptr)
        return;
    // Steps from key to key, so each meter's clip flag is cleared once however many controls show
    // it.
    for (auto it = mMeters.begin(); it != mMeters.end(); it = mMeters.upper_bound(it->first))
        controller->ClearMeterClipped(it->first);
}

// A control is bound only when it is a JEX_Base with a layout entry and a non-empty ID. The
// entry's view type picks the parameter-view class.
void JEX_ContentView::registerViewForParameterUpdates(juce::Component* c, const juce::String& id)
{
    auto* base = dynamic_cast<JEX_Base*>(c);
    JEX_XML_Object* entry = JEX_XML_ObjectList::findObject(c);
    if (c == nullptr || id.isEmpty() || entry == nullptr || base == nullptr)
        return;
    // Bound all the same: the view then shows and sets nothing.
    if (GetParameters() != nullptr && findParameter(id) == nullptr)
        JEX_XML::warn(c, "view \"" + c->getName() + "\"",
                      "names the parameter \"" + id +
                          "\", which the effect does not have; it shows and sets nothing");
    const std::string type = entry->getViewType();
    std::unique_ptr<JEX_ParameterView> view;
    // The framework's own kinds: the control must be of the kind's class, or nothing is bound.
    auto make = [&](auto* control, auto tag) -> bool
    {
        using View = typename decltype(tag)::type;
        if (control == nullptr)
            return false;
        view = std::make_unique<View>(control);
        return true;
    };
    bool known = true;
    bool made = false;
    if (type == "Knob")
        made = make(dynamic_cast<JEX_Knob*>(c), Tag<JEX_ParameterView_Knob>{});
    else if (type == "Slider")
        made = make(dynamic_cast<JEX_Slider*>(c), Tag<JEX_ParameterView_Slider>{});
    else if (type == "EditText")
        made = make(dynamic_cast<JEX_EditText*>(c), Tag<JEX_ParameterView_EditText>{});
    else if (type == "StaticText")
        made = make(dynamic_cast<JEX_StaticText*>(c), Tag<JEX_ParameterView_StaticText>{});
    else if (type == "Popup")
    {
        auto* popup = dynamic_cast<JEX_Popup*>(c);
        made = make(popup, Tag<JEX_ParameterView_Popup>{});
        if (made)
            popup->setPopupDelegate(this);
    }
    else if (type == "Button")
        made = make(dynamic_cast<JEX_Button*>(c), Tag<JEX_ParameterView_Button>{});
    else if (type == "Reveal")
        made = make(dynamic_cast<JEX_Reveal*>(c), Tag<JEX_ParameterView_Reveal>{});
    else if (type == "Tab")
        made = make(dynamic_cast<JEX_Tab*>(c), Tag<JEX_ParameterView_Tab>{});
    else
        known = false;
    // A built-in type whose control is not of that type's class binds nothing, rather than falling
    // back to the generic view.
    if (known && !made)
        return;
    // Other types go to the first extra manager whose view type matches. When none matches, or the
    // manager returns null, a generic view over the JEX_Base is bound.
    if (!known)
    {
        for (JEX_View_Mgr* manager : mExtraViewMgrs)
            if (type == manager->getViewType())
            {
                view.reset(manager->createParameterView(c));
                break;
            }
        if (!view)
            view = std::make_unique<JEX_ParameterView_Generic>(base);
    }
    // Several views may be bound to one parameter, and binding the same control again adds another
    // entry.
    mParameterViews.emplace(id, std::move(view));
}

void JEX_ContentView::unregisterViewForParameterUpdates(juce::Component* c, const juce::String& id)
{
    if (c == nullptr || id.isEmpty())
        return;
    // Erases every binding of this control under this ID, not only the first.
    const auto range = mParameterViews.equal_range(id);
    for (auto it = range.first; it != range.second;)
        it = it->second->getComponent() == c ? mParameterViews.erase(it) : std::next(it);
}

int JEX_ContentView::countParameterViews(const juce::String& id) const
{
    return static_cast<int>(mParameterViews.count(id));
}

void JEX_ContentView::updateParameter(const char* id)
{
    const juce::String key = juce::String::fromUTF8(id != nullptr ? id : "");
    if (QVR_IParameter* parameter = findParameter(key))
    {
        // A view's update may bind or unbind views: update those bound now, while they are still bound.
        std::vector<JEX_ParameterView*> views;
        const auto range = mParameterViews.equal_range(key);
        for (auto it = range.first; it != range.second; ++it)
            views.push_back(it->second.get());
        for (JEX_ParameterView* view : views)
        {
            // Each copied view is checked against the map as it stands at its turn, so a view
            // unbound by an earlier update is never called.
            const auto now = mParameterViews.equal_range(key);
            for (auto it = now.first; it != now.second; ++it)
                if (it->second.get() == view)
                {
                    view->updateParameter(parameter);
                    break;
                }
        }
    }
    // Runs even when no parameter was found; reevaluateConditions then returns at once.
    reevaluateConditions(key);
}

void JEX_ContentView::reevaluateConditions(const juce::String& id)
{
    QVR_IParameter* parameter = findParameter(id);
    if (parameter == nullptr || mConditionEntries.count(id) == 0)
        return;
    double value = 0.0;
    bool b = false;
    int32_t i = 0;
    float f = 0.0f;
    double d = 0.0;
    // The value is read in the first form the parameter accepts: bool, then int32, float, double.
    // A bool becomes 0 or 1, and the value stays 0 when none succeeds. The text stays empty when
    // no value string is given.
    if (parameter->GetValueAsBool(&b))
        value = b ? 1.0 : 0.0;
    else if (parameter->GetValueAsInt32(&i))
        value = i;
    else if (parameter->GetValueAsFloat(&f))
        value = f;
    else if (parameter->GetValueAsDouble(&d))
        value = d;
    QVR_CString text;
    const juce::String valueText =
        parameter->GetValueString(&text) ? juce::String::fromUTF8(text.CString()) : "";

    // A re-read layout may register its control's conditions again: walk the entries of now. A control has an
    // entry for each of its conditions that tests the parameter, and each update applies all its lists: it is
    // updated once, so an update applies each of its layouts once, not once for each such condition.
    std::vector<ConditionEntry> entries;
    // Repeated pairs of control and condition set are dropped, and entries keeps the first-seen
    // order.
    std::set<ConditionEntry> seen;
    const auto range = mConditionEntries.equal_range(id);
    for (auto it = range.first; it != range.second; ++it)
        if (seen.insert(it->second).second)
            entries.push_back(it->second);
    // Set when any layout was applied, since only then can the covered area change here.
    bool laidOut = false;
    for (const auto& [component, conditions] : entries)
    {
        if (component == nullptr || conditions == nullptr)
            continue;
        conditions->setValue(id, valueText, value);
        if (conditions->updatesShow())
            component->setVisible(conditions->showState());
        if (conditions->updatesEnable())
            component->setEnabled(conditions->enableState());
        if (conditions->updatesLayout())
        {
            conditions->updateLayout(component);
            laidOut = true;
        }
    }
    // A layout applied may move or grow views: a face that then covers too much is hidden before it paints
    // again, and its editor is refused from then on (as at the size request and the first push).
    if (laidOut && layoutFaults().isEmpty() && !checkCoveredPixels())
        setVisible(false);
}

// Adds one entry per condition, keyed by the parameter it tests. A set testing one parameter twice
// gets two entries, which reevaluateConditions merges.
void JEX_ContentView::registerDisplayConditions(juce::Component* c, JEX_DisplayConditions* conditions)
{
    if (conditions == nullptr)
        return;
    for (const auto& list : *conditions)
        for (const auto& condition : *list)
            mConditionEntries.emplace(condition.parameterID, ConditionEntry{c, conditions});
}

// Removes every entry for this control and set under each tested parameter. A parameter tested
// twice is visited twice, and the second pass finds nothing.
void JEX_ContentView::unregisterDisplayConditions(juce::Component* c, JEX_DisplayConditions* conditions)
{
    if (conditions == nullptr)
        return;
    for (const auto& list : *conditions)
        for (const auto& condition : *list)
        {
            const auto range = mConditionEntries.equal_range(condition.parameterID);
            for (auto it = range.first; it != range.second;)
                it =
                    it->second == ConditionEntry{c, conditions} ? mConditionEntries.erase(it) : std::next(it);
        }
}

// Made on first request and kept until the view is destroyed.
JEX_Tab_Manager* JEX_ContentView::getTabManager()
{
    if (!mTabManager)
        mTabManager = std::make_unique<JEX_Tab_Manager>(this);
    return mTabManager.get();
}

void JEX_ContentView::buildMenu(juce::Component* component, JEX_PopupMenu* menu)
{
    // The default menu of a popup bound to an integer parameter: one item per step, by the value's text.
    auto* popup = dynamic_cast<JEX_Popup*>(component);
    QVR_IParameter* parameter = popup != nullptr ? findParameter(popup->getParameterID()) : nullptr;
    auto* integer = dynamic_cast<QVR_CParameter<int32_t>*>(parameter);
    int32_t current = 0;
    if (menu == nullptr || integer == nullptr || !integer->GetValueAsInt32(&current) ||
        integer->TaperDelegate() == nullptr || integer->DisplayDelegate() == nullptr)
        return;
    // The items are lo, lo + step, and so on up to hi, where step is the range's size divided by
    // steps. Example: lo 0, hi 11 and 4 steps give step 3 and items 0, 3, 6, 9, each item ID being
    // the value itself. Zero steps, or a range that steps does not divide, gives no menu. Values
    // without display text are skipped.
    const int64_t steps = integer->GetNumberOfSteps();
    const int64_t lo = integer->TaperDelegate()->GetMinimumValue();
    const int64_t hi = integer->TaperDelegate()->GetMaximumValue();
    if (steps == 0 || hi < lo || (hi - lo + 1) % steps != 0)
        return;
    const int64_t step = (hi - lo + 1) / steps;
    for (int64_t v = lo; v <= hi; v += step)
    {
        QVR_CString text;
        if (integer->DisplayDelegate()->ValueToString(static_cast<int32_t>(v), &text))
            menu->addItem(static_cast<int>(v), juce::String::fromUTF8(text.CString()), true, v == current);
    }
}

// The item ID is the parameter value, as buildMenu set it, so it is written back unchanged.
void JEX_ContentView::handleMenu(juce::Component* component, int itemID)
{
    auto* popup = dynamic_cast<JEX_Popup*>(component);
    if (QVR_IParameter* parameter = popup != nullptr ? findParameter(popup->getParameterID()) : nullptr)
        parameter->SetValueWithInt32(itemID);
}
