#pragma once
/** JEX_ContentView: the root view of every layout-built editor, and the one implementation of JEX_Context. */
#include "JEX_Context.h"
#include "JEX_Image_List.h"
#include "JEX_LookAndFeel.h"
#include "JEX_Popup_Delegate.h"
#include "JEX_Reading_Budget.h"
#include "JEX_XML_Base.h"
#include "QVR_JuceContentView.h"

#include <map>
#include <set>
#include <memory>
#include <utility>
#include <vector>

class JEX_Decode_Account;
class JEX_ParameterView;
class JEX_Tab_Manager;
class JEX_View_Mgr;
class QVR_IParameter;

/**
 * The root of the control tree read from the layout. Binds controls to parameters, pushes every parameter
 * change from the host into the controls bound to it and re-evaluates the display conditions that test it,
 * polls the host's meters on every wake-up, passes the host's highlights on, and carries every write of a
 * control to the parameter object (which asks the host to touch, set and release). Installs the framework's
 * look. [message thread], which is the host's main thread.
 */
class JEX_ContentView : public QVR_JuceContentView,
                        public JEX_XML_Base,
                        public JEX_Context,
                        public JEX_Popup_Delegate
{
  public:
    /** `gui` may be null: the view then reaches no parameter and no host. */
    explicit JEX_ContentView(QVR_CEffectGUI* gui);
    /** Deletes the parameter views, then every control below the view (their destructors call back into
        this view while it is still whole). */
    ~JEX_ContentView() override;

    // The host's calls, forwarded by the editor object.
    void mouseDown(const juce::MouseEvent& e) override;
    int32_t setControlHighlightInfo(const char* id, bool on, QVR_EHighlightColor colour) override;
    int32_t clearControlHighlightInfo() override;
    int32_t TimerWakeup() override;
    /** Pushes the parameter into every control bound to it, then re-evaluates the conditions testing it. */
    virtual void updateParameter(const char* id);
    /** Reads every host meter with a control once and hands the values to those controls. */
    virtual int32_t timerWakeup();
    /** The background image list of the layout's root element; the view takes its image's size. */
    void readAttributes(juce::XmlElement* root) override;

    /** A product's view manager (not owned), asked for view types the framework does not know. */
    void addExtraViewMgr(JEX_View_Mgr* manager);

    /** The layout reader's note that the view lacks its face or a part of it: a layout file it reads (the
        root, an included one, a taper file a control names) could not be read, or its root layout is too
        large to show. Its editor object then refuses to show it. False when the same fault was noted before.
     */
    bool noteLayoutFault(const juce::String& fault)
    {
        if (!mNotedFaults.insert(fault).second)
            return false;
        mLayoutFaults.add(fault);
        return true;
    }
    /** Notes the fault (traced once, naming the root layout read into the view) of a face whose components
        cover more than JEX_Face_Limits::csMaxCoveredPixels; false for such a face. */
    bool checkCoveredPixels();
    /** The quota of picture lookups and frames that every layout applied to the view after its reading spends
        (JEX_XML::readBaseXML), for the view's life. */
    JEX_Reading_Budget::Pictures& appliedLayoutQuota() noexcept { return mAppliedLayoutQuota; }

    /** The layout reader's note of a warning it traces (JEX_XML::warn); false when it was noted before. */
    bool noteLayoutWarning(const juce::String& warning) { return mLayoutWarnings.insert(warning).second; }
    /** How many warnings were noted. */
    int layoutWarnings() const noexcept { return static_cast<int>(mLayoutWarnings.size()); }
    /** Every fault noted, in the order found; empty when the whole layout was read (or none was read). */
    const juce::StringArray& layoutFaults() const noexcept { return mLayoutFaults; }

    // JEX_Context
    uint32_t getJEXModifiers(const juce::ModifierKeys& keys) override;
    void touchComponent(juce::Component* c, const juce::MouseEvent& e) override;
    void releaseComponent(juce::Component* c, const juce::MouseEvent& e) override;
    bool setDefaultValue(juce::Component* c) override;
    bool dynamicResize(int width, int height) override;
    bool handleParameterMouseDown(juce::Component* c, const juce::MouseEvent& e) override;
    bool handleParameterMouseDrag(juce::Component* c, const juce::MouseEvent& e) override;
    bool handleParameterMouseUp(juce::Component* c, const juce::MouseEvent& e) override;
    void sliderValueChanged(juce::Slider* slider) override;
    void labelTextChanged(juce::Label* label) override;
    void buttonClicked(juce::Button*) override {}
    void buildMenu(juce::Component* component, JEX_PopupMenu* menu) override;
    void handleMenu(juce::Component* component, int itemID) override;
    void registerViewForParameterUpdates(juce::Component* c, const juce::String& id) override;
    void unregisterViewForParameterUpdates(juce::Component* c, const juce::String& id) override;
    void registerMeter(JEX_Base* control, juce::String& id) override;
    void unregisterMeter(JEX_Base* control, juce::String& id) override;
    void clearMeter(juce::String& id) override;
    void clearAllMeters() override;
    void touchParameter(const juce::String& id) override;
    void releaseParameter(const juce::String& id) override;
    bool setBoolValue(const juce::String& id, bool value) override;
    bool setIntValue(const juce::String& id, int value) override;
    bool setDoubleValue(const juce::String& id, double value) override;
    void setStringValue(const juce::String& id, const juce::String& text) override;
    bool setDefaultValue(const juce::String& id) override;
    void setNormalizeValue(const juce::String& id, double value) override;
    bool getBoolValue(const juce::String& id, bool& value) override;
    bool getIntValue(const juce::String& id, int& value) override;
    bool getDoubleValue(const juce::String& id, double& value) override;
    void getNormalizeValue(const juce::String& id, double& value) override;
    bool incValue(const juce::String& id) override;
    bool decValue(const juce::String& id) override;
    bool getStemFormats(JEX_EStemFormat* input, JEX_EStemFormat* output) override;
    bool getSampleRate(double* rate) override;
    void registerDisplayConditions(juce::Component* c, JEX_DisplayConditions* conditions) override;
    void unregisterDisplayConditions(juce::Component* c, JEX_DisplayConditions* conditions) override;
    JEX_Tab_Manager* getTabManager() override;

    /** The content view that is `component` or holds it; null when none does. */
    static JEX_ContentView* of(juce::Component* component);
    /** The account the decodes of the pictures read into `component` charge: its own when it is a content
        view, else its content view's; null when it has none. */
    static std::shared_ptr<JEX_Decode_Account> decodeAccountOf(juce::Component* component);

    /** Number of parameter views bound to the ID (tests). */
    int countParameterViews(const juce::String& id) const;

  protected:
    /** The parameter of a non-empty ID, null when the effect has none. */
    QVR_IParameter* findParameter(const juce::String& id) const;

    JEX_Image_List mBackground;

  private:
    using ConditionEntry = std::pair<juce::Component*, JEX_DisplayConditions*>;

    /** The control's parameter ID when it is a control of this framework with one; empty otherwise. */
    static juce::String boundID(juce::Component* c);
    void reevaluateConditions(const juce::String& id);
    void walkHighlight(juce::Component* c, const juce::String* id, bool on, JEX_EHighlightColor colour);
    void installLook();
    void uninstallLook();

    JEX_LookAndFeel mLook;
    std::unique_ptr<JEX_Tab_Manager> mTabManager;
    std::multimap<juce::String, std::unique_ptr<JEX_ParameterView>> mParameterViews;
    std::multimap<juce::String, ConditionEntry> mConditionEntries;
    std::multimap<uint32_t, JEX_Base*> mMeters;
    std::vector<JEX_View_Mgr*> mExtraViewMgrs;
    juce::StringArray mLayoutFaults;
    // Sets, so that a layout of many faults is not told them in time that grows with their square.
    std::set<juce::String> mNotedFaults;
    juce::String mRootLayout; ///< the root layout read into the view, as the reader names it
    std::set<juce::String> mLayoutWarnings;
    /** What the decodes of the pictures this view's layouts name may spend. */
    std::shared_ptr<JEX_Decode_Account> mDecodeAccount;
    JEX_Reading_Budget::Pictures mAppliedLayoutQuota;
};
