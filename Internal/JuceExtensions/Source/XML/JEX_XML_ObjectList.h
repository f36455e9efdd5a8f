#pragma once
/** JEX_XML_ObjectList: the process-wide registry of view types. */
#include "JEX_XML_Object.h"

/**
 * An ordered list of owned entries; lookups go in insertion order and the first match wins. A second
 * entry for a view type already registered is deleted at once, so repeated registrations neither change
 * the registry nor make it grow. The entries are freed when the module unloads. [message thread] only.
 */
class JEX_XML_ObjectList
{
  public:
    /** Takes ownership; null is ignored. */
    static void addObject(JEX_XML_Object* object);
    static JEX_XML_Object* findObjectByName(const juce::String& viewType);
    /** The first entry whose isObjectType accepts the control. */
    static JEX_XML_Object* findObject(juce::Component* control);
    static int size();
};

/** Registers the built-in view types once per process. */
void JEX_XML_Register_Init();
