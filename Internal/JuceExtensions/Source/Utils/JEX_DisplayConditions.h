#pragma once
/** Display conditions: "show_if" and "layout_if" lists that tie a control to parameter values. */
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

/** One comparison of a parameter's value (number) or value text (string) with a reference. */
class JEX_Condition
{
  public:
    enum EOperator : int32_t
    {
        eOperator_None = -1,
        eOperator_Equal = 0,
        eOperator_NotEqual = 1,
        eOperator_Less = 2,
        eOperator_LessOrEqual = 3,
        eOperator_Greater = 4,
        eOperator_GreaterOrEqual = 5
    };
    enum EType : int32_t
    {
        eType_None = -1,
        eType_Number = 0,
        eType_String = 1
    };

    JEX_Condition(const juce::String& parameter, EOperator op, EType type, const juce::String& text,
                  double value);
    virtual ~JEX_Condition() = default;

    void setValue(const juce::String& text, double value);
    /**
     * The sign of current against reference (texts byte-wise as UTF-8; numbers -1, 0, +1, and 0 when either
     * is not a number; none 0) decides: negative meets !=, < and <=; positive meets !=, > and >=; zero meets
     * = only. So <= and >= never hold for equal values.
     */
    bool meetsCondition() const;

    juce::String parameterID;
    EOperator op;
    EType type;
    juce::String referenceText;
    double referenceValue;
    juce::String currentText;
    double currentValue;
};

/** One "show_if" or "layout_if" element: conditions that must all hold, and for a layout list the
    attributes it applies. */
class JEX_ConditionList : public std::vector<JEX_Condition>
{
  public:
    enum EKind : int32_t
    {
        eKind_None = -1,
        eKind_Show = 0,
        eKind_Enable = 1,
        eKind_Layout = 2
    };

    virtual ~JEX_ConditionList() = default;

    static bool isConditionString(const juce::String& name);
    /** One condition from e's attributes: "parameter", "operator", and "string" (wins) or "value". */
    static bool readElement(juce::XmlElement* e, juce::String& parameter, JEX_Condition::EOperator& op,
                            JEX_Condition::EType& type, juce::String& text, double& value);
    /** True when the list holds at least one condition. */
    bool readAttributes(juce::XmlElement* e);
    void setValue(const juce::String& id, const juce::String& text, double value);
    bool meetsCondition() const;
    /** A layout list whose conditions all hold re-reads its layout into the component. */
    void updateLayout(juce::Component* component);

    EKind kind = eKind_None;
    std::unique_ptr<juce::XmlElement> layout;
    /** The element of another list's layout this list was read from; null for one read from a view. */
    const juce::XmlElement* source = nullptr;
};

/** All condition lists of one control, in reading order. Lists accumulate over several reads; a layout of
    one of the lists, read again each time its conditions hold, adds each list it holds once, so the lists of
   a control are bounded by the condition elements its layout holds. */
class JEX_DisplayConditions : public std::vector<std::unique_ptr<JEX_ConditionList>>
{
  public:
    virtual ~JEX_DisplayConditions() = default;

    /** A list for every "show_if" or "layout_if" child (of one of the lists' own layouts: each not read
        before); true when this call kept at least one. */
    bool readAttributes(juce::XmlElement* view);
    void setValue(const juce::String& id, const juce::String& text, double value);
    bool updatesShow() const;
    bool updatesLayout() const;
    bool updatesEnable() const;
    /** Some show list holds (false when there is none). */
    bool showState() const;
    bool enableState() const;
    void updateLayout(juce::Component* component);

  private:
    bool hasKind(JEX_ConditionList::EKind kind) const;
    bool anyMet(JEX_ConditionList::EKind kind) const;
};
