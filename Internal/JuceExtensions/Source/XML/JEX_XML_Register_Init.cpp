#include "JEX_XML_ObjectList.h"

void JEX_XML_Register_Init()
{
    static bool sInited = false;
    if (sInited)
        return;
    sInited = true;
}
