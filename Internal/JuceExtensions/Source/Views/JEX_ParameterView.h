#pragma once
/** Parameter views: the binding of one control to one parameter, pushing the parameter's value into it. */
#include <juce_gui_basics/juce_gui_basics.h>

class JEX_Base;
class JEX_Button;
class JEX_Knob;
class JEX_Popup;
class JEX_Slider;
class JEX_EditText;
class JEX_Reveal;
class JEX_Tab;
class JEX_StaticText;
class QVR_IParameter;

/** Owned by the content view; holds one pointer to its control and does not own it. */
class JEX_ParameterView
{
  public:
    virtual ~JEX_ParameterView() = default;
    /** Pushes the parameter's value into the control, without notifying the control's listeners. */
    virtual void updateParameter(QVR_IParameter* parameter) = 0;
    virtual juce::Component* getComponent() const = 0;
};

/** A product's maker of parameter views for the controls of its own view type. */
class JEX_View_Mgr
{
  public:
    virtual ~JEX_View_Mgr() = default;
    virtual const char* getViewType() = 0;
    /** A new view for the control (owned by the caller). */
    virtual JEX_ParameterView* createParameterView(juce::Component* control) = 0;
};

/** The knob's widget value := its minimum + range x normalized value. */
class JEX_ParameterView_Knob final : public JEX_ParameterView
{
  public:
    explicit JEX_ParameterView_Knob(JEX_Knob* knob) : mKnob(knob) {}
    void updateParameter(QVR_IParameter* parameter) override;
    juce::Component* getComponent() const override;

  private:
    JEX_Knob* mKnob;
};

/** The slider's taper takes the real value first; else an integer (interval 1) or the normalized value. */
class JEX_ParameterView_Slider final : public JEX_ParameterView
{
  public:
    explicit JEX_ParameterView_Slider(JEX_Slider* slider) : mSlider(slider) {}
    void updateParameter(QVR_IParameter* parameter) override;
    juce::Component* getComponent() const override;

  private:
    JEX_Slider* mSlider;
};

/** The field shows the value text; an open text editor is opened again to show it. */
class JEX_ParameterView_EditText final : public JEX_ParameterView
{
  public:
    explicit JEX_ParameterView_EditText(JEX_EditText* text) : mText(text) {}
    void updateParameter(QVR_IParameter* parameter) override;
    juce::Component* getComponent() const override;

  private:
    JEX_EditText* mText;
};

/** The panel opens while the bool is false; a refused resize writes the state it kept back. */
class JEX_ParameterView_Reveal final : public JEX_ParameterView
{
  public:
    explicit JEX_ParameterView_Reveal(JEX_Reveal* reveal) : mReveal(reveal) {}
    void updateParameter(QVR_IParameter* parameter) override;
    juce::Component* getComponent() const override;

  private:
    JEX_Reveal* mReveal;
};

/** A bool shows or hides the tab's view; an integer selects the tab of that value. */
class JEX_ParameterView_Tab final : public JEX_ParameterView
{
  public:
    explicit JEX_ParameterView_Tab(JEX_Tab* tab) : mTab(tab) {}
    void updateParameter(QVR_IParameter* parameter) override;
    juce::Component* getComponent() const override;

  private:
    JEX_Tab* mTab;
};

/** The label shows the parameter's value text. */
class JEX_ParameterView_StaticText final : public JEX_ParameterView
{
  public:
    explicit JEX_ParameterView_StaticText(JEX_StaticText* text) : mText(text) {}
    void updateParameter(QVR_IParameter* parameter) override;
    juce::Component* getComponent() const override;

  private:
    JEX_StaticText* mText;
};

/** A range button takes the integer (or the bool as 0/1), a radio member its group's value, a toggle the
    bool. */
class JEX_ParameterView_Button final : public JEX_ParameterView
{
  public:
    explicit JEX_ParameterView_Button(JEX_Button* button) : mButton(button) {}
    void updateParameter(QVR_IParameter* parameter) override;
    juce::Component* getComponent() const override;

  private:
    JEX_Button* mButton;
};

/** A popup with a range takes the integer, any other shows the value text. */
class JEX_ParameterView_Popup final : public JEX_ParameterView
{
  public:
    explicit JEX_ParameterView_Popup(JEX_Popup* popup) : mPopup(popup) {}
    void updateParameter(QVR_IParameter* parameter) override;
    juce::Component* getComponent() const override;

  private:
    JEX_Popup* mPopup;
};

/** Any other control: the value through JEX_Base's typed setters (bool, int, float or double, then text). */
class JEX_ParameterView_Generic final : public JEX_ParameterView
{
  public:
    explicit JEX_ParameterView_Generic(JEX_Base* control) : mControl(control) {}
    void updateParameter(QVR_IParameter* parameter) override;
    juce::Component* getComponent() const override;

  private:
    JEX_Base* mControl;
};
