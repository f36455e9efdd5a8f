#pragma once
/** The view-type registry's entries: JEX_XML_Object and its one implementation JEX_XML_Register<T>. */
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstring>

/** One registered view type: makes controls of that type and recognises them. */
class JEX_XML_Object
{
  public:
    virtual ~JEX_XML_Object() = default;
    /** A new control (owned by the caller), initialised with the layout's version text. */
    virtual juce::Component* create(juce::String& version) = 0;
    virtual const char* getViewType() = 0;
    /** The control is of this entry's class and answers this entry's view type name. */
    virtual bool isObjectType(juce::Component* control) = 0;
};

/**
 * Registers control class T under T::cViewType. T provides a default constructor, a virtual
 * init(juce::String&) and a virtual getViewType(); a class derived from T answers only for its own name.
 */
template <class T> class JEX_XML_Register final : public JEX_XML_Object
{
  public:
    juce::Component* create(juce::String& version) override
    {
        T* control = new T();
        control->init(version);
        return control;
    }
    const char* getViewType() override { return T::cViewType; }
    bool isObjectType(juce::Component* control) override
    {
        auto* typed = dynamic_cast<T*>(control);
        return typed != nullptr && std::strcmp(getViewType(), typed->getViewType()) == 0;
    }
};
