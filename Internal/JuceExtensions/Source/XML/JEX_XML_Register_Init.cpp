/*
 * Fills the view-type registry with the built-in control classes. Each class is wrapped in a
 * JEX_XML_Register, which creates and recognises controls of that class.
 */
#include "JEX_Button.h"
#include "JEX_EditText.h"
#include "JEX_Knob.h"
#include "JEX_MenuBar.h"
#include "JEX_Meter.h"
#include "JEX_Popup.h"
#include "JEX_Reveal.h"
#include "JEX_Slider.h"
#include "JEX_StaticText.h"
#include "JEX_Tab.h"
#include "JEX_View.h"
#include "JEX_XML_ObjectList.h"

void JEX_XML_Register_Init()
{
    static bool sInited = false;
    // The flag is set before registering, so later calls return at once, including any made while
    // registration runs. addObject would also drop repeated names.
    if (sInited)
        return;
    sInited = true;
    // In the framework's order: Button, EditText, Knob, Slider, StaticText, Popup, View, Meter, Tab, Reveal,
    // GroupBox, MenuBar, TableList (each as it is built).
    JEX_XML_ObjectList::addObject(new JEX_XML_Register<JEX_Button>);
    JEX_XML_ObjectList::addObject(new JEX_XML_Register<JEX_EditText>);
    JEX_XML_ObjectList::addObject(new JEX_XML_Register<JEX_Knob>);
    JEX_XML_ObjectList::addObject(new JEX_XML_Register<JEX_Slider>);
    JEX_XML_ObjectList::addObject(new JEX_XML_Register<JEX_StaticText>);
    JEX_XML_ObjectList::addObject(new JEX_XML_Register<JEX_Popup>);
    JEX_XML_ObjectList::addObject(new JEX_XML_Register<JEX_View>);
    JEX_XML_ObjectList::addObject(new JEX_XML_Register<JEX_Meter>);
    JEX_XML_ObjectList::addObject(new JEX_XML_Register<JEX_Tab>);
    JEX_XML_ObjectList::addObject(new JEX_XML_Register<JEX_Reveal>);
    JEX_XML_ObjectList::addObject(new JEX_XML_Register<JEX_GroupBox>);
    JEX_XML_ObjectList::addObject(new JEX_XML_Register<JEX_MenuBar>);
    JEX_XML_ObjectList::addObject(new JEX_XML_Register<JEX_TableList>);
}
