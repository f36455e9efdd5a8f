#pragma once
/** HidingEditText: the family's edit text that hides itself whenever its text editor closes. */
#include "JEX_EditText.h"
#include "JEX_ParameterView.h"

/**
 * The framework's edit text, hidden again when its text editor closes for any reason (return, escape, focus
 * loss, or a new value of the parameter arriving). Layout view type "HidingEditText", known to the layout
 * reader once a HidingEditText_Mgr exists. [message thread]
 */
class HidingEditText : public JEX_EditText
{
  public:
    static constexpr const char* cViewType = "HidingEditText";

    const char* getViewType() override { return cViewType; }

  protected:
    void editorAboutToBeHidden(juce::TextEditor* editor) override;
};

/** Shows the parameter's value text; setting it closes an open text editor without taking what was typed,
    which hides the edit text. */
class HidingEditText_ParameterView final : public JEX_ParameterView
{
  public:
    explicit HidingEditText_ParameterView(HidingEditText* text) : mText(text) {}
    void updateParameter(QVR_IParameter* parameter) override;
    juce::Component* getComponent() const override;

  private:
    HidingEditText* mText;
};

/** Binds "HidingEditText" controls to their parameters. The first manager made in the process registers the
    view type with the layout reader; the registration stays. */
class HidingEditText_Mgr : public JEX_View_Mgr
{
  public:
    HidingEditText_Mgr();
    const char* getViewType() override { return HidingEditText::cViewType; }
    /** A view for the control (owned by the caller); a control of another class gets a view that does
        nothing. */
    JEX_ParameterView* createParameterView(juce::Component* control) override;
};
