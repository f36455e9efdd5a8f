#pragma once
/** Ferrow_ViewComponentMIDI: the family's root view, the content view with the editor side of MIDI learn. */
#include "JEX_ContentView.h"
#include "JEX_Popup_Delegate.h"

#include <cstdint>

class QVR_CEffectGUI;
class QVR_IYCBEffectParameters_V1;

/**
 * The editor's copy of the parameter object's MIDI-learn state (controller map and learn target), read
 * through the parameter object's custom data, and the context menu that shows and changes it.
 * [message thread]
 */
class QVR_CMidiLearnViewDelegate
{
  public:
    static constexpr int csNumControllers = 128;
    static constexpr int32_t csUnmapped = -1;
    static constexpr int32_t csNotLearning = -2;
    static constexpr uint32_t csControllerMapID = 0x6D644368; // 'mdCh'
    static constexpr uint32_t csLearnTargetID = 0x6D644C6E;   // 'mdLn'
    static constexpr uint32_t csAssignID = 0x6D644143;        // 'mdAC'
    static constexpr uint32_t csForgetID = 0x6D644643;        // 'mdFC'

    /** Takes the editor's parameter object (may be none) and reads the map and the learn target from it. */
    explicit QVR_CMidiLearnViewDelegate(QVR_CEffectGUI* gui);
    virtual ~QVR_CMidiLearnViewDelegate() = default;

    /**
     * Runs the MIDI-learn menu for a knob, slider, popup or button (or a class derived from one) bound to
     * a parameter the parameter object knows; true when a menu was run, also when nothing was chosen.
     */
    bool showContextMenu(juce::Component* component, const juce::MouseEvent& event);
    /** Reads the map and the learn target again; a failed read keeps the previous copy. */
    void refresh();
    /** The index of the control's parameter; false when the parameter object does not know it. */
    bool findParameterIndex(juce::Component* component, int32_t& index) const;
    /** The lowest controller that drives the parameter, -1 for none. */
    int32_t controllerOf(int32_t index) const;
    /** The parameter's name (empty when it has none). */
    juce::String parameterName(const juce::String& id) const;
    juce::String parameterNameOfIndex(int32_t index) const;
    /** Sends a custom-data block of signed 32-bit words. */
    void send(uint32_t blockID, const int32_t* words, uint32_t count);

    QVR_IYCBEffectParameters_V1* getEffectParameters() const noexcept { return mParameters; }

    int32_t mControllerMap[csNumControllers];
    int32_t mLearnTarget = csNotLearning;

  private:
    QVR_IYCBEffectParameters_V1* mParameters;
};

/** Fills the MIDI-learn menu of one control (134 items) and carries out the choice. Made for one menu. */
class ContextMenuDelegate : public JEX_Popup_Delegate
{
  public:
    /** Item IDs: the parameter's name, its assignment, Learn, Forget, the "Assign" heading, CC 0..127. */
    enum EItem
    {
        eItem_Name = 0,
        eItem_Assignment = 1,
        eItem_Learn = 2,
        eItem_Forget = 3,
        eItem_Assign = 4,
        eItem_FirstController = 5,
        eItem_Last = eItem_FirstController + QVR_CMidiLearnViewDelegate::csNumControllers
    };

    explicit ContextMenuDelegate(QVR_CMidiLearnViewDelegate& view) : mView(view) {}
    void buildMenu(juce::Component* component, JEX_PopupMenu* menu) override;
    void handleMenu(juce::Component* component, int itemID) override;

    /** The controller's text: "CC" and its number, its meaning where the map leaves it free (or always,
        for the channel-mode and parameter-number controllers), and the name of the parameter it drives. */
    juce::String controllerText(int controller) const;
    /** Controllers a user may not assign (data entry, parameter numbers, channel modes). */
    static bool isReserved(int controller);

  private:
    /** Stops a pending learn (sends 'mdLn' -2 when one was armed). */
    void cancelLearn();
    /** Frees the parameter's lowest controller locally and sends 'mdFC'. */
    void forgetController(int32_t index);

    QVR_CMidiLearnViewDelegate& mView;
};

/**
 * The content view of every family editor. A click with the MIDI-learn shortcut on a knob, slider, popup
 * or button is kept from the host and the control, and opens the MIDI-learn menu on its mouse-up. The
 * shortcut is the right button alone, or Ctrl with the left button where Ctrl and the command key differ
 * (on Linux JUCE reports Ctrl as command too, so there only the right button opens the menu). No shortcut
 * while a key is held. Learn is off in an instance the host runs for offline processing. [message thread]
 */
class Ferrow_ViewComponentMIDI : public JEX_ContentView, public juce::KeyListener
{
  public:
    explicit Ferrow_ViewComponentMIDI(QVR_CEffectGUI* gui);
    ~Ferrow_ViewComponentMIDI() override;

    bool handleParameterMouseDown(juce::Component* c, const juce::MouseEvent& e) override;
    bool handleParameterMouseUp(juce::Component* c, const juce::MouseEvent& e) override;
    bool keyPressed(const juce::KeyPress& key, juce::Component* origin) override;
    bool keyStateChanged(bool isKeyDown, juce::Component* origin) override;
    virtual bool isMidiLearnShortCut(const juce::ModifierKeys& mods);

    bool isLearnEnabled() const noexcept { return mLearnEnabled; }
    QVR_CMidiLearnViewDelegate& getMidiLearnDelegate() noexcept { return mViewDelegate; }

  private:
    bool mLearnEnabled = true;
    QVR_CMidiLearnViewDelegate mViewDelegate;
    juce::KeyPress mLastKeyPress;
};
