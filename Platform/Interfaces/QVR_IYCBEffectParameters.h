#pragma once
/** The host's effect-parameters interface: the parameter object of one effect instance, in its four
    versions. Each version derives from the one before and appends its operations; the comment beside
    each operation is its position in the operation table (IYCBUnknown's three operations are 0-2).

    Every operation is called by the host on its main thread and returns a result code (0 success)
    unless its declaration says otherwise. */
#include <cstdint>

#include "QVR_CMidiPacket.h"
#include "YCBUnknown.h"

class QVR_IString;
class QVR_IParameter;
struct QVR_SPlugInChunk;
struct QVR_SHybridRenderInfo;

/** Kind of a parameter as reported to the host. */
enum QVR_EParameterType : int32_t
{
    QVR_eParameterType_Discrete = 0,   // switches and stepped parameters
    QVR_eParameterType_Continuous = 1, // every parameter starts as continuous
};

/** Who caused a value update. The host sends 0 for its automation; the parameter object passes 1 for
    the changes it makes itself; the host gives further sources meanings of its own. */
enum QVR_EUpdateSource : int32_t
{
    QVR_eUpdateSource_Host = 0,
    QVR_eUpdateSource_PlugIn = 1,
    QVR_eUpdateSource_Host2 = 2,
    QVR_eUpdateSource_Host3 = 3,
};

/** Version 1: parameters, coefficients, chunks, custom data and MIDI polling. */
class QVR_IYCBEffectParameters_V1 : public IYCBUnknown
{
  public:
    virtual int32_t Initialize(IYCBUnknown* controller) = 0;                                         // 3
    virtual int32_t Uninitialize() = 0;                                                              // 4
    virtual int32_t NotificationReceived(uint32_t type, const void* data, uint32_t size) = 0;        // 5
    virtual int32_t GetNumberOfParameters(int32_t* count) = 0;                                       // 6
    virtual int32_t GetMasterBypassParameter(QVR_IString* id) = 0;                                   // 7
    virtual int32_t GetParameterIsAutomatable(const char* id, uint8_t* automatable) = 0;             // 8
    virtual int32_t GetParameterNumberOfSteps(const char* id, int32_t* steps) = 0;                   // 9
    virtual int32_t GetParameterName(const char* id, QVR_IString* name) = 0;                         // 10
    virtual int32_t GetParameterNameOfLength(const char* id, QVR_IString* name, int32_t length) = 0; // 11
    virtual int32_t GetParameterDefaultNormalizedValue(const char* id, double* value) = 0;           // 12
    virtual int32_t SetParameterDefaultNormalizedValue(const char* id, double value) = 0;            // 13
    virtual int32_t GetParameterType(const char* id, QVR_EParameterType* type) = 0;                  // 14
    virtual int32_t GetParameterOrientation(const char* id, int32_t* orientation) = 0;               // 15
    virtual int32_t GetParameter(const char* id, QVR_IParameter** parameter) = 0;                    // 16
    virtual int32_t GetParameterIndex(const char* id, int32_t* index) = 0;                           // 17
    virtual int32_t GetParameterIDFromIndex(int32_t index, QVR_IString* id) = 0;                     // 18
    virtual int32_t GetParameterValueInfo(const char* id, int32_t selector, int32_t* value) = 0;     // 19
    virtual int32_t GetParameterValueFromString(const char* id, double* value,
                                                const QVR_IString& text) = 0; // 20
    virtual int32_t GetParameterStringFromValue(const char* id, double value, QVR_IString* text,
                                                int32_t maxLength) = 0;                                // 21
    virtual int32_t GetParameterValueString(const char* id, QVR_IString* text, int32_t maxLength) = 0; // 22
    virtual int32_t GetParameterNormalizedValue(const char* id, double* value) = 0;                    // 23
    virtual int32_t SetParameterNormalizedValue(const char* id, double value) = 0;                     // 24
    virtual int32_t SetParameterNormalizedRelative(const char* id, double delta) = 0;                  // 25
    virtual int32_t TouchParameter(const char* id) = 0;                                                // 26
    virtual int32_t ReleaseParameter(const char* id) = 0;                                              // 27
    virtual int32_t UpdateParameterTouch(const char* id, uint8_t touched) = 0;                         // 28
    virtual int32_t UpdateParameterNormalizedValue(const char* id, double value,
                                                   QVR_EUpdateSource source) = 0;                  // 29
    virtual int32_t UpdateParameterNormalizedRelative(const char* id, double delta) = 0;           // 30
    virtual int32_t GenerateCoefficients() = 0;                                                    // 31
    virtual int32_t ResetFieldData(int32_t field, void* block, uint32_t size) const = 0;           // 32
    virtual int32_t GetNumberOfChunks(int32_t* count) = 0;                                         // 33
    virtual int32_t GetChunkIDFromIndex(int32_t index, uint32_t* chunkID) = 0;                     // 34
    virtual int32_t GetChunkSize(uint32_t chunkID, uint32_t* size) = 0;                            // 35
    virtual int32_t GetChunk(uint32_t chunkID, QVR_SPlugInChunk* chunk) = 0;                       // 36
    virtual int32_t SetChunk(uint32_t chunkID, const QVR_SPlugInChunk* chunk) = 0;                 // 37
    virtual int32_t CompareActiveChunk(const QVR_SPlugInChunk* chunk, uint8_t* isEqual) const = 0; // 38
    virtual int32_t GetNumberOfChanges(int32_t* count) = 0;                                        // 39
    virtual int32_t TimerWakeup() = 0;                                                             // 40
    virtual int32_t GetCurveData(uint32_t curveType, const float* values, uint32_t count,
                                 float* out) const = 0; // 41
    virtual int32_t GetCustomData(uint32_t blockID, uint32_t size, void* data,
                                  uint32_t* written) const = 0;                           // 42
    virtual int32_t SetCustomData(uint32_t blockID, uint32_t size, const void* data) = 0; // 43
    virtual int32_t DoMIDITransfers() = 0;                                                // 44

  protected:
    ~QVR_IYCBEffectParameters_V1() = default;
};

/** Version 2: rendering for hybrid hosts and MIDI node delivery. */
class QVR_IYCBEffectParameters_V2 : public QVR_IYCBEffectParameters_V1
{
  public:
    virtual int32_t RenderAudio_Hybrid(QVR_SHybridRenderInfo* info) = 0;                  // 45
    virtual int32_t UpdateMIDINodes(int32_t field, QVR_CMidiPacket& packet) = 0;          // 46
    virtual int32_t UpdateControlMIDINodes(uint32_t nodeID, QVR_CMidiPacket& packet) = 0; // 47

  protected:
    ~QVR_IYCBEffectParameters_V2() = default;
};

/** Version 3: curve displays fed by meters. */
class QVR_IYCBEffectParameters_V3 : public QVR_IYCBEffectParameters_V2
{
  public:
    virtual int32_t GetCurveDataMeterIds(uint32_t curveType, uint32_t* xMeterID,
                                         uint32_t* yMeterID) const = 0; // 48
    virtual int32_t GetCurveDataDisplayRange(uint32_t curveType, float* xMin, float* xMax, float* yMin,
                                             float* yMax) const = 0; // 49

  protected:
    ~QVR_IYCBEffectParameters_V3() = default;
};

/** Version 4: the host's control-surface page tables. */
class QVR_IYCBEffectParameters_V4 : public QVR_IYCBEffectParameters_V3
{
  public:
    virtual int32_t UpdatePageTable(uint32_t table, int32_t index, IYCBUnknown* host,
                                    IYCBUnknown* pageTable) const = 0; // 50

  protected:
    ~QVR_IYCBEffectParameters_V4() = default;
};
