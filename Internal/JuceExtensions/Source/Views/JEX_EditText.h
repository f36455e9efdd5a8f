#pragma once
/** JEX_EditText: the value field: drags and the wheel change the value, a click opens a text editor. */
#include "JEX_Base.h"
#include "JEX_Color.h"
#include "JEX_LookAndFeel.h"

#include <memory>

class JEX_EditText;

/** The edit text's look: while editing, a white box (the label less its inset) under the text editor. */
class JEX_EditTextLook : public JEX_LookAndFeel
{
  public:
    explicit JEX_EditTextLook(JEX_EditText* owner) : mOwner(owner) {}
    void drawLabel(juce::Graphics& g, juce::Label& label) override;

  private:
    JEX_EditText* mOwner;
};

/** The text editor of an edit text: every key press goes to the edit text first (arrows step the value). */
class QVR_TextEditor : public juce::TextEditor
{
  public:
    QVR_TextEditor(const juce::String& name, JEX_EditText* owner) : juce::TextEditor(name, 0), mOwner(owner)
    {
    }
    bool keyPressed(const juce::KeyPress& key) override;

  private:
    JEX_EditText* mOwner;
};

/**
 * Shows its parameter's value text. A drag changes the value as the knob's does (normalized units), the
 * wheel steps it (touching once, released when the pointer leaves), a click without a drag opens the text
 * editor, whose committed text the context parses into the parameter. Layout view type "EditText".
 * [message thread]
 */
class JEX_EditText : public JEX_Base_Template<JEX_EditText_Base>
{
  public:
    static constexpr const char* cViewType = "EditText";

    ~JEX_EditText() override;
    virtual const char* getViewType() { return cViewType; }
    /** Editable on a single click (focus loss commits); installs its own look. */
    virtual void init(juce::String& version);
    void readAttributes(juce::XmlElement* element) override;
    /** Stores the context and makes it a listener of the label (committed text reaches the parameter). */
    void setContext(JEX_Context* context) override;
    /** Arrow keys step the parameter (while editing); false: not handled. */
    virtual bool handleKeyPressed(const juce::KeyPress& key);
    virtual void setNewValue(double value);

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

    /** The box the text editor takes: the label less the inset. */
    juce::Rectangle<int> editorBounds() const;

    JEX_Color mBackgroundColour;
    JEX_Color mTextColour;
    int mInsetTop = 0;
    int mInsetLeft = 0;
    int mInsetBottom = 0;
    int mInsetRight = 0;
    double mDragStartValue = 0.0;
    bool mDragged = false;
    bool mWheelTouched = false;
    juce::String mHilightParameterID;
    double mEnterValue = 0.0;
    double mExitValue = 0.0;

  protected:
    juce::TextEditor* createEditorComponent() override;

  private:
    QVR_TextEditor* mTextEditor = nullptr;
    std::unique_ptr<JEX_EditTextLook> mLook;
};
