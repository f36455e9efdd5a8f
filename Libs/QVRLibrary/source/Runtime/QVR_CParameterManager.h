#pragma once
/** The parameters of one parameter object, owned, by position and by identifier. */
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class QVR_IAutomationDelegate;
class QVR_IParameter;

/**
 * Owns every parameter added to it and gives each the automation delegate, which registers it with the
 * host. Reports nothing: null or duplicate parameters are ignored, lookups answer null or -1.
 */
class QVR_CParameterManager
{
  public:
    QVR_CParameterManager() = default;
    ~QVR_CParameterManager();
    QVR_CParameterManager(const QVR_CParameterManager&) = delete;
    QVR_CParameterManager& operator=(const QVR_CParameterManager&) = delete;

    /** The delegate for parameters added from now on (not owned); earlier ones keep theirs. */
    void Initialize(QVR_IAutomationDelegate* delegate);

    int32_t NumParameters() const;
    /**
     * Takes ownership of the parameter, unless it is null or its identifier is already filed; the caller
     * then keeps it.
     */
    void AddParameter(QVR_IParameter* parameter);
    /** Exact, case-sensitive match; null for a null or unknown identifier. */
    QVR_IParameter* GetParameterByID(const char* id);
    const QVR_IParameter* GetParameterByID(const char* id) const;
    /** Position in the order of addition, or -1. */
    int32_t GetParameterIndex(const char* id) const;
    /** The parameter at that position in the order of addition, or null. */
    QVR_IParameter* GetParameter(int32_t index);
    const QVR_IParameter* GetParameter(int32_t index) const;
    /** Deletes every parameter in the order of addition (each unregisters from the host). */
    void RemoveAllParameters();

  private:
    QVR_IAutomationDelegate* mAutomationDelegate = nullptr;
    std::vector<QVR_IParameter*> mParameters;
    std::map<std::string, QVR_IParameter*> mByIdentifier; // ordered byte by byte
};
