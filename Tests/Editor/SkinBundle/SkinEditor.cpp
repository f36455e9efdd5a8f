/*
 * Builds the skinned test effect's parameters and editor. Each Create returns a new object through
 * the interface it is registered under. EffectInit adds five parameters to the parameter manager:
 * one float, two toggles and two integers. CreateViewContents installs a content view as the root
 * and fills it from the layout file.
 */
#include "SkinEditor.h"

#include "JEX_ContentView.h"
#include "JEX_XML.h"
#include "QVR_CBinaryDisplayDelegate.h"
#include "QVR_CBinaryTaperDelegate.h"
#include "QVR_CLinearTaperDelegate.h"
#include "QVR_CNumberDisplayDelegate.h"
#include "QVR_CParameter.h"
#include "QVR_Results.h"
#include "SkinEditorLayout.h"

namespace SkinEditor
{
IYCBUnknown* CSkinParameters::Create()
{
    // Casting to the parameters interface first makes the returned unknown pointer come through
    // that base.
    return static_cast<QVR_IYCBEffectParameters_V4*>(new CSkinParameters);
}

int32_t CSkinParameters::EffectInit()
{
    mParameterManager.AddParameter(new QVR_CParameter<float>(
        cGainID, QVR_CString("Gain"), 0.5f, QVR_CLinearTaperDelegate<float, 0>(0.0f, 1.0f),
        QVR_CNumberDisplayDelegate<float, 2, 0>(), true));
    // Each toggle uses its ID as its name, starts off, and is a two-step discrete parameter.
    for (const char* id : {cShowID, cFoldID})
    {
        auto* toggle = new QVR_CParameter<bool>(id, QVR_CString(id), false, QVR_CBinaryTaperDelegate<bool>(),
                                                QVR_CBinaryDisplayDelegate<bool>("Off", "On"), true);
        toggle->SetNumberOfSteps(2);
        toggle->SetType(QVR_eParameterType_Discrete);
        mParameterManager.AddParameter(toggle);
    }
    // Each pair gives an integer parameter's ID and the top of its linear range, which starts at
    // 0.
    for (auto [id, maximum] : {std::pair{cModeID, 11}, std::pair{cUnevenID, 10}})
    {
        auto* integer = new QVR_CParameter<int32_t>(id, QVR_CString(id), 0,
                                                    QVR_CLinearTaperDelegate<int32_t, 0>(0, maximum),
                                                    QVR_CNumberDisplayDelegate<int32_t, 0, 0>(), true);
        integer->SetNumberOfSteps(12);
        integer->SetType(QVR_eParameterType_Discrete);
        mParameterManager.AddParameter(integer);
    }
    return QVR_SUCCESS;
}

IYCBUnknown* CSkinEditor::Create()
{
    return static_cast<QVR_IYCBEffectGUI*>(new CSkinEditor);
}

void CSkinEditor::CreateViewContents()
{
    auto* view = new JEX_ContentView(this);
    SetRootView(view);
    // The layout's controls are read into the view only after it has become the root.
    JEX_XML::readFromXML(view, cLayoutFile, view, true);
}
} // namespace SkinEditor
