/*
 * Builds the wah's root view from its XML layout.
 */
#include "Wah_ViewComponent.h"

#include "JEX_XML.h"

Wah_ViewComponent::Wah_ViewComponent(QVR_CEffectGUI* gui) : Ferrow_ViewComponentMIDI(gui)
{
    if (JEX_XML::readFromXML(this, csXmlGUIFile, this, true))
    {
        setVisible(true);
        setOpaque(true);
    }
}

Wah_ViewComponent::~Wah_ViewComponent()
{
    // The controls read from the layout belong to this view and are deleted here.
    deleteAllChildren();
}
