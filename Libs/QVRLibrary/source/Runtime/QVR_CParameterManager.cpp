/*
 * Owns the parameters of one parameter object. It keeps them both in a vector, which gives the
 * order of addition, and in a map keyed by a copy of each identifier. AddParameter hands each
 * parameter the automation delegate and files it in both containers. RemoveAllParameters, which
 * the destructor also calls, deletes every parameter and empties both containers together.
 */
#include "QVR_CParameterManager.h"

#include <cstring>

#include "QVR_IParameter.h"

QVR_CParameterManager::~QVR_CParameterManager()
{
    RemoveAllParameters();
}

void QVR_CParameterManager::Initialize(QVR_IAutomationDelegate* delegate)
{
    mAutomationDelegate = delegate;
}

int32_t QVR_CParameterManager::NumParameters() const
{
    return static_cast<int32_t>(mParameters.size());
}

void QVR_CParameterManager::AddParameter(QVR_IParameter* parameter)
{
    // A null or duplicate parameter is not deleted; the caller still owns it.
    if (parameter == nullptr || mByIdentifier.count(parameter->Identifier()) != 0)
        return;
    // The delegate is set before filing, so the parameter registers with the host as it is added.
    parameter->SetAutomationDelegate(mAutomationDelegate);
    mParameters.push_back(parameter);
    mByIdentifier.emplace(parameter->Identifier(), parameter);
}

QVR_IParameter* QVR_CParameterManager::GetParameterByID(const char* id)
{
    if (id == nullptr)
        return nullptr;
    const auto found = mByIdentifier.find(id);
    return found != mByIdentifier.end() ? found->second : nullptr;
}

const QVR_IParameter* QVR_CParameterManager::GetParameterByID(const char* id) const
{
    // Casting away const only shares the lookup body, which does not modify anything.
    return const_cast<QVR_CParameterManager*>(this)->GetParameterByID(id);
}

int32_t QVR_CParameterManager::GetParameterIndex(const char* id) const
{
    if (id == nullptr)
        return -1;
    // A linear scan, because only the vector knows positions; the first identifier match wins.
    for (size_t i = 0; i < mParameters.size(); ++i)
    {
        if (std::strcmp(mParameters[i]->Identifier(), id) == 0)
            return static_cast<int32_t>(i);
    }
    return -1;
}

QVR_IParameter* QVR_CParameterManager::GetParameter(int32_t index)
{
    if (index < 0 || index >= NumParameters())
        return nullptr;
    return mParameters[static_cast<size_t>(index)];
}

const QVR_IParameter* QVR_CParameterManager::GetParameter(int32_t index) const
{
    return const_cast<QVR_CParameterManager*>(this)->GetParameter(index);
}

void QVR_CParameterManager::RemoveAllParameters()
{
    for (QVR_IParameter* parameter : mParameters)
        delete parameter;
    // Both containers are cleared after the deletions, so no pointer to a deleted parameter is
    // left behind.
    mParameters.clear();
    mByIdentifier.clear();
}
