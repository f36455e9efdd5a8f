/*
 * Builds, sizes, writes, restores and compares the one settings chunk from the parameter manager's
 * values, all through the one shared chunk parser. Each operation walks the kept parameters with
 * ForEachSavedValue and reads each value as the first type it answers to, so writing, restoring
 * and comparing treat every parameter as the same kind. GetChunk only succeeds after a
 * GetChunkSize whose cached size still matches the rebuilt body. BuildChunkData, SetChunk and
 * CompareActiveChunk each replace the parser's contents, so none of them can count on what another
 * left there.
 */
#include "QVR_CEffectParameters.h"

#include "QVR_CString.h"
#include "QVR_IParameter.h"
#include "QVR_RequirePointer.h"
#include "QVR_Results.h"
#include "QVR_SPlugInChunk.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

// The settings chunk 'elck': every parameter's value but the filtered ones (the master bypass), by
// identifier, floats stored as doubles.

namespace
{
/** A parameter's value in the first type it answers to, asked in the order float, int32, bool, double,
 *  text (a float parameter is stored as a double, a bool as an int32). */
struct TypedValue
{
    // None means the parameter answered to none of the five reads: nothing is written for it,
    // nothing is restored, and a comparison counts it as equal.
    enum class Kind
    {
        None,
        Float,
        Int32,
        Bool,
        Double,
        String
    };
    Kind kind = Kind::None;
    float f = 0.0f;
    int32_t l = 0;
    bool b = false;
    double d = 0.0;
    QVR_CString s;
};

// Only the field that matches kind is meaningful; the others keep their zero defaults.
void ReadTypedValue(const QVR_IParameter& parameter, TypedValue* value)
{
    // The first read that succeeds wins, so this order decides which entry type a parameter gets
    // in the chunk; building, restoring and comparing all rely on it.
    if (parameter.GetValueAsFloat(&value->f))
        value->kind = TypedValue::Kind::Float;
    else if (parameter.GetValueAsInt32(&value->l))
        value->kind = TypedValue::Kind::Int32;
    else if (parameter.GetValueAsBool(&value->b))
        value->kind = TypedValue::Kind::Bool;
    else if (parameter.GetValueAsDouble(&value->d))
        value->kind = TypedValue::Kind::Double;
    else if (parameter.GetValueAsString(&value->s))
        value->kind = TypedValue::Kind::String;
}

/** Visits every parameter the chunk keeps (all but the filtered ones) in the manager's order, with its
 *  identifier and current typed value. Stops when visit returns false; returns whether it went through. */
template <class Manager, class Visit>
bool ForEachSavedValue(const QVR_CEffectParameters& owner, Manager& manager, int32_t count, Visit&& visit)
{
    for (int32_t i = 0; i < count; ++i)
    {
        auto* parameter = manager.GetParameter(i);
        QVR_ASSERT(NULL != parameter);
        // After the assert, a null parameter is skipped and does not stop the walk.
        if (!parameter || owner.IsParameterIDFilteredOnSave(parameter->Identifier()))
            continue;
        TypedValue value;
        ReadTypedValue(*parameter, &value);
        // Only CompareActiveChunk's visitor ever returns false, to stop at the first mismatch.
        if (!visit(*parameter, parameter->Identifier(), value))
            return false;
    }
    return true;
}
} // namespace

int32_t QVR_CEffectParameters::GetNumberOfChunks(int32_t* count)
{
    QVR_REQUIRE_POINTER(count);
    *count = 1;
    return QVR_SUCCESS;
}

int32_t QVR_CEffectParameters::GetChunkIDFromIndex(int32_t index, uint32_t* chunkID)
{
    QVR_REQUIRE_POINTER(chunkID);
    // Only index 0 exists; any other index clears the output and fails.
    if (index != 0)
    {
        *chunkID = 0;
        return QVR_ERROR_INVALID_CHUNK_INDEX;
    }
    *chunkID = csChunkID;
    return QVR_SUCCESS;
}

void QVR_CEffectParameters::FilterParameterIDOnSave(const char* id)
{
    // A null identifier is ignored; filing an identifier twice keeps one entry in the set.
    if (id)
        mFilteredParameterIDs.insert(id);
}

bool QVR_CEffectParameters::IsParameterIDFilteredOnSave(const char* id) const
{
    // A null identifier is never filtered.
    return id && mFilteredParameterIDs.count(id) != 0;
}

bool QVR_CEffectParameters::IsRestoredByRequest(const char*) const
{
    return true;
}

void QVR_CEffectParameters::BuildChunkData() const
{
    // Clears entries from an earlier build or from a chunk loaded by SetChunk or
    // CompareActiveChunk.
    mChunkParser.Clear();
    int32_t count = 0;
    // The count comes through the virtual interface method, so a model's override decides how many
    // indices are visited.
    const_cast<QVR_CEffectParameters*>(this)->GetNumberOfParameters(&count);
    ForEachSavedValue(*this, mParameterManager, count,
                      [this](const QVR_IParameter&, const char* id, const TypedValue& value)
                      {
                          switch (value.kind)
                          {
                          case TypedValue::Kind::Float:
                              // Widened to double; CompareActiveChunk narrows the stored value
                              // back to float, so 0.1f written here compares equal when read back.
                              mChunkParser.AddDouble(id, static_cast<double>(value.f));
                              break;
                          case TypedValue::Kind::Int32:
                              mChunkParser.AddInt32(id, value.l);
                              break;
                          case TypedValue::Kind::Bool:
                              // A bool is kept as the int32 1 or 0.
                              mChunkParser.AddInt32(id, value.b ? 1 : 0);
                              break;
                          case TypedValue::Kind::Double:
                              mChunkParser.AddDouble(id, value.d);
                              break;
                          case TypedValue::Kind::String:
                              mChunkParser.AddString(id, value.s);
                              break;
                          case TypedValue::Kind::None:
                              break;
                          }
                          return true;
                      });
}

int32_t QVR_CEffectParameters::GetChunkSize(uint32_t chunkID, uint32_t* size)
{
    QVR_REQUIRE_POINTER(size);
    if (chunkID != csChunkID)
    {
        *size = 0;
        return QVR_ERROR_INVALID_CHUNK_ID;
    }
    BuildChunkData();
    const int32_t bodySize = mChunkParser.GetChunkDataSize();
    // A negative size means the parser could not size the body; the cached size is then zeroed so
    // GetChunk refuses.
    if (bodySize < 0)
    {
        mChunkSize = 0;
        return QVR_ERROR_INCORRECT_CHUNK_SIZE;
    }
    // Cached so GetChunk can check that the body it rebuilds still has the size the host allocated
    // for.
    mChunkSize = static_cast<uint32_t>(bodySize);
    *size = mChunkSize;
    return QVR_SUCCESS;
}

int32_t QVR_CEffectParameters::GetChunk(uint32_t chunkID, QVR_SPlugInChunk* chunk)
{
    // The identifier is checked before the pointer here, the reverse of GetChunkSize.
    if (chunkID != csChunkID)
        return QVR_ERROR_INVALID_CHUNK_ID;
    QVR_REQUIRE_POINTER(chunk);
    BuildChunkData();
    // The host sized its record from GetChunkSize: the current values are written while they still fit that
    // size exactly (values that changed in between are the newer settings, and saving them loses nothing).
    const int32_t bodySize = mChunkParser.GetChunkDataSize();
    if (mChunkSize == 0 || bodySize < 0 || static_cast<uint32_t>(bodySize) != mChunkSize)
        return QVR_ERROR_INCORRECT_CHUNK_SIZE;

    chunk->fVersion = mChunkParser.GetChunkVersion();
    // The name field is zero-filled and at most one byte short of its length is copied, so the
    // name always ends in a terminator even when truncated.
    std::memset(chunk->fName, 0, sizeof chunk->fName);
    std::strncpy(chunk->fName, csChunkName, sizeof chunk->fName - 1);
    return mChunkParser.GetChunkData(chunk);
}

int32_t QVR_CEffectParameters::SetChunk(uint32_t chunkID, const QVR_SPlugInChunk* chunk)
{
    if (chunkID != csChunkID)
        return QVR_ERROR_INVALID_CHUNK_ID;
    QVR_REQUIRE_POINTER(chunk);
    // A damaged body (no marker, cut short, an entry running past its end) restores nothing at all.
    if (mChunkParser.LoadChunk(chunk) != QVR_SUCCESS)
        return QVR_ERROR_MALFORMED_CHUNK;

    // Visits the manager's own count, not the virtual GetNumberOfParameters used when building.
    const int32_t count = mParameterManager.NumParameters();
    ForEachSavedValue(*this, mParameterManager, count,
                      [this](QVR_IParameter& parameter, const char* id, const TypedValue& value)
                      {
                          // Parameters a model restores itself are passed over, and the walk goes
                          // on.
                          if (!IsRestoredByRequest(id))
                              return true;
                          double d = 0.0;
                          int32_t l = 0;
                          QVR_CString s;
                          // The switch follows the parameter's current kind; when no matching
                          // entry is found for the identifier, the parameter keeps its value.
                          switch (value.kind)
                          {
                          case TypedValue::Kind::Float:
                              if (mChunkParser.FindDouble(id, &d))
                                  parameter.SetValueWithFloat(static_cast<float>(d));
                              break;
                          case TypedValue::Kind::Int32:
                              if (mChunkParser.FindInt32(id, &l))
                                  parameter.SetValueWithInt32(l);
                              break;
                          case TypedValue::Kind::Bool:
                              if (mChunkParser.FindInt32(id, &l))
                                  parameter.SetValueWithBool(l != 0);
                              break;
                          case TypedValue::Kind::Double:
                              if (mChunkParser.FindDouble(id, &d))
                                  parameter.SetValueWithDouble(d);
                              break;
                          case TypedValue::Kind::String:
                              if (mChunkParser.FindString(id, &s))
                                  parameter.SetValueWithString(s);
                              break;
                          case TypedValue::Kind::None:
                              break;
                          }
                          return true;
                      });
    // Succeeds even when some parameters had no entry in the chunk.
    return QVR_SUCCESS;
}

int32_t QVR_CEffectParameters::CompareActiveChunk(const QVR_SPlugInChunk* chunk, uint8_t* isEqual) const
{
    QVR_REQUIRE_POINTER(isEqual);
    QVR_REQUIRE_POINTER(chunk);
    // A chunk of any other identifier is reported as equal, so it never shows as a change.
    if (chunk->fChunkID != csChunkID)
    {
        *isEqual = 1;
        return QVR_SUCCESS;
    }
    *isEqual = 0;
    // Replaces whatever BuildChunkData left in the shared parser.
    mChunkParser.LoadChunk(chunk);
    const int32_t count = mParameterManager.NumParameters();
    // With no parameters there is nothing to differ, so the chunk counts as equal.
    if (count <= 0)
    {
        *isEqual = 1;
        return QVR_SUCCESS;
    }
    const bool allEqual = ForEachSavedValue(
        *this, mParameterManager, count,
        [this](const QVR_IParameter&, const char* id, const TypedValue& value)
        {
            double storedDouble = 0.0;
            int32_t storedInt = 0;
            QVR_CString storedText;
            bool equal = true;
            switch (value.kind)
            {
            case TypedValue::Kind::Float:
                equal =
                    mChunkParser.FindDouble(id, &storedDouble) && static_cast<float>(storedDouble) == value.f;
                break;
            case TypedValue::Kind::Int32:
                equal = mChunkParser.FindInt32(id, &storedInt) && storedInt == value.l;
                break;
            case TypedValue::Kind::Bool:
                equal = mChunkParser.FindInt32(id, &storedInt) && (storedInt != 0) == value.b;
                break;
            case TypedValue::Kind::Double:
                // Double parameters are compared at float precision: two values that differ only
                // past float precision count as equal.
                equal = mChunkParser.FindDouble(id, &storedDouble) &&
                        static_cast<float>(storedDouble) == static_cast<float>(value.d);
                break;
            case TypedValue::Kind::String:
                equal = mChunkParser.FindString(id, &storedText) && storedText == value.s;
                break;
            case TypedValue::Kind::None:
                break;
            }
            // A false here ends the walk, and the whole chunk is reported unequal.
            return equal;
        });
    *isEqual = allEqual ? 1 : 0;
    return QVR_SUCCESS;
}
