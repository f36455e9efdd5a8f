#pragma once
/** QVR_CEffectParameters: the frame's parameter object, from which every model's parameters class
    derives. */
#include "QVR_CChunkDataParser.h"
#include "QVR_CPacketDispatcher.h"
#include "QVR_CParameterManager.h"
#include "QVR_IEffectParameters.h"

#include <set>
#include <string>
#include <vector>

class QVR_IPageTable;
class QVR_IParameter;
class QVR_VAutomationDelegate;
class QVR_VController;
class QVR_VTransport;

/** Identifier of the master-bypass parameter; it is never stored in the settings chunk. */
extern const char* const cDefaultMasterBypassID;
/** Identifier of the preview switch the host's 'Olpw' notification drives. */
extern const char* const cPreviewID;

/**
 * Keeps the parameters of one effect instance in a parameter manager, marks the coefficient packets of a
 * changed parameter dirty and posts them when the host asks for coefficients, saves and restores the
 * parameter values as the settings chunk 'elck' ("Complete Controls State"), and wraps the host's
 * controller, automation delegate and transport between Initialize and Uninitialize.
 *
 * A model creates its parameters and registers its packets in EffectInit; the other operations answer
 * from here unless the model overrides them. Every host operation runs on the host's main thread; the
 * real-time side never touches this object.
 */
class QVR_CEffectParameters : public QVR_IEffectParameters
{
  public:
    /** Four-character code of the settings chunk. */
    static constexpr uint32_t csChunkID = 0x656C636B; // 'elck'
    static constexpr const char* csChunkName = "Complete Controls State";
    /** Host notification that switches the preview parameter. */
    static constexpr uint32_t csPreviewNotification = 0x4F6C7077; // 'Olpw'

    QVR_CEffectParameters();

    // [main thread] The host's effect-parameters interface.
    int32_t Initialize(IYCBUnknown* controller) override;
    int32_t Uninitialize() override;
    int32_t NotificationReceived(uint32_t type, const void* data, uint32_t size) override;
    int32_t GetNumberOfParameters(int32_t* count) override;
    int32_t GetMasterBypassParameter(QVR_IString* id) override;
    int32_t GetParameterIsAutomatable(const char* id, uint8_t* automatable) override;
    int32_t GetParameterNumberOfSteps(const char* id, int32_t* steps) override;
    int32_t GetParameterName(const char* id, QVR_IString* name) override;
    int32_t GetParameterNameOfLength(const char* id, QVR_IString* name, int32_t length) override;
    int32_t GetParameterDefaultNormalizedValue(const char* id, double* value) override;
    int32_t SetParameterDefaultNormalizedValue(const char* id, double value) override;
    int32_t GetParameterType(const char* id, QVR_EParameterType* type) override;
    int32_t GetParameterOrientation(const char* id, int32_t* orientation) override;
    int32_t GetParameter(const char* id, QVR_IParameter** parameter) override;
    int32_t GetParameterIndex(const char* id, int32_t* index) override;
    int32_t GetParameterIDFromIndex(int32_t index, QVR_IString* id) override;
    int32_t GetParameterValueInfo(const char* id, int32_t selector, int32_t* value) override;
    int32_t GetParameterValueFromString(const char* id, double* value, const QVR_IString& text) override;
    int32_t GetParameterStringFromValue(const char* id, double value, QVR_IString* text,
                                        int32_t maxLength) override;
    int32_t GetParameterValueString(const char* id, QVR_IString* text, int32_t maxLength) override;
    int32_t GetParameterNormalizedValue(const char* id, double* value) override;
    int32_t SetParameterNormalizedValue(const char* id, double value) override;
    int32_t SetParameterNormalizedRelative(const char* id, double delta) override;
    int32_t TouchParameter(const char* id) override;
    int32_t ReleaseParameter(const char* id) override;
    int32_t UpdateParameterTouch(const char* id, uint8_t touched) override;
    int32_t UpdateParameterNormalizedValue(const char* id, double value, QVR_EUpdateSource source) override;
    int32_t UpdateParameterNormalizedRelative(const char* id, double delta) override;
    int32_t GenerateCoefficients() override;
    int32_t ResetFieldData(int32_t field, void* block, uint32_t size) const override;
    int32_t GetNumberOfChunks(int32_t* count) override;
    int32_t GetChunkIDFromIndex(int32_t index, uint32_t* chunkID) override;
    int32_t GetChunkSize(uint32_t chunkID, uint32_t* size) override;
    int32_t GetChunk(uint32_t chunkID, QVR_SPlugInChunk* chunk) override;
    int32_t SetChunk(uint32_t chunkID, const QVR_SPlugInChunk* chunk) override;
    int32_t CompareActiveChunk(const QVR_SPlugInChunk* chunk, uint8_t* isEqual) const override;
    int32_t GetNumberOfChanges(int32_t* count) override;
    int32_t TimerWakeup() override;
    int32_t GetCurveData(uint32_t curveType, const float* values, uint32_t count, float* out) const override;
    int32_t GetCustomData(uint32_t blockID, uint32_t size, void* data, uint32_t* written) const override;
    int32_t SetCustomData(uint32_t blockID, uint32_t size, const void* data) override;
    int32_t DoMIDITransfers() override;
    int32_t RenderAudio_Hybrid(QVR_SHybridRenderInfo* info) override;
    int32_t UpdateMIDINodes(int32_t field, QVR_CMidiPacket& packet) override;
    int32_t UpdateControlMIDINodes(uint32_t nodeID, QVR_CMidiPacket& packet) override;
    int32_t GetCurveDataMeterIds(uint32_t curveType, uint32_t* xMeterID, uint32_t* yMeterID) const override;
    int32_t GetCurveDataDisplayRange(uint32_t curveType, float* xMin, float* xMax, float* yMin,
                                     float* yMax) const override;
    /** Wraps the host's page table and hands it to the library form below. Not to be overridden. */
    int32_t UpdatePageTable(uint32_t table, int32_t index, IYCBUnknown* host,
                            IYCBUnknown* pageTable) const final;

    // The library's own operations.

    /** [main thread] The model creates its parameters and registers its packets here. */
    virtual int32_t EffectInit();
    /** [main thread] A model fills the host's page table here. */
    virtual int32_t UpdatePageTable(uint32_t table, int32_t index, QVR_IPageTable& pageTable) const;
    /** [main thread] Whether SetChunk restores this parameter through a set request (every parameter, unless
       a model restores some itself before the requests go out). */
    virtual bool IsRestoredByRequest(const char* id) const;

    /** The host wrappers; null outside Initialize..Uninitialize. */
    QVR_VController* Controller() { return mController; }
    const QVR_VController* Controller() const { return mController; }
    QVR_VTransport* Transport() const { return mTransport; }

    /** Keeps the parameter of this identifier out of the settings chunk and its comparison. */
    void FilterParameterIDOnSave(const char* id);
    /** True when the identifier was filed with FilterParameterIDOnSave. */
    bool IsParameterIDFilteredOnSave(const char* id) const;

    /** Fills the chunk parser with every stored parameter's value, in parameter order. */
    void BuildChunkData() const;

    /** Whether an update from this source may be passed on to linked parameters: never for the sources
        the plug-in or the host raise themselves (1 to 3), otherwise only while the host reports the
        parameter as touched. */
    bool IsParameterLinkReady(const char* id, QVR_EUpdateSource source) const;

    QVR_CParameterManager& ParameterManager() { return mParameterManager; }
    const QVR_CParameterManager& ParameterManager() const { return mParameterManager; }
    QVR_CPacketDispatcher& PacketDispatcher() { return mPacketDispatcher; }
    /** The parser the settings chunk is built in and read through; chunk comparisons reuse it. */
    QVR_CChunkDataParser& ChunkParser() const { return mChunkParser; }

  protected:
    ~QVR_CEffectParameters() override;

    int32_t mChangeCount = 0;
    uint32_t mChunkSize = 0;
    mutable QVR_CChunkDataParser mChunkParser;
    QVR_CPacketDispatcher mPacketDispatcher;
    QVR_CParameterManager mParameterManager;
    std::set<std::string> mFilteredParameterIDs;
    QVR_VController* mController = nullptr;
    QVR_VTransport* mTransport = nullptr;
    QVR_VAutomationDelegate* mAutomationDelegate = nullptr;

  private:
    /** Removes the parameters, then deletes the host wrappers. */
    void ReleaseHostObjects();
    /** Parameter of this identifier, or null. */
    QVR_IParameter* FindParameter(const char* id) const;
};
