#pragma once
/** Making an editor-side object through the create procedure an effect registers for it. */
#include "QVR_Results.h"
#include "YCBUnknown.h"

#include <string>

namespace QVRHost
{

/** What a failure is reported with: no procedure registered, the procedure made nothing, what it made
    does not answer the interface. */
struct CreatedObjectTexts
{
    const char* noProcedure;
    const char* nothingMade;
    const char* noInterface;
};

/**
 * Calls `createProc` and asks what it made for `iid`. A create procedure hands over its object with no
 * reference: the host takes the first, and the answer keeps the one the query added. Null, with the
 * matching text in `error`, when a step fails.
 */
inline void* QueryCreatedObject(void* createProc, const _ycbUID& iid, const CreatedObjectTexts& texts,
                                std::string* error)
{
    if (createProc == nullptr)
    {
        if (error)
            *error = texts.noProcedure;
        return nullptr;
    }
    IYCBUnknown* object = reinterpret_cast<YCBCreateProc>(createProc)();
    if (object == nullptr)
    {
        if (error)
            *error = texts.nothingMade;
        return nullptr;
    }
    object->AddRef();
    void* answer = nullptr;
    const int32_t result = object->QueryInterface(iid, &answer);
    object->Release();
    if (result != QVR_SUCCESS || answer == nullptr)
    {
        if (error)
            *error = texts.noInterface;
        return nullptr;
    }
    return answer;
}

} // namespace QVRHost
