#pragma once
/** The algorithm context record: how the host hands an instance's ports to a native process procedure.

    A context record is an array of pointer-sized fields, one per port, indexed by the field number the
    component descriptor registered (AddAudioIn(field), AddDataInPort(field, ...), ...). Before each process
    call the host fills every field of every instance it runs:

      audio input / output      -> array of per-channel `float*` (one buffer per channel of the stem format)
      audio buffer length       -> `int32_t` sample count of this call
      data-in port              -> the bytes of the latest packet posted to that port (its registered size)
      private data              -> the instance's private block (its registered size, kept between calls)
      temporary data            -> scratch bytes valid for this call only
      meters                    -> array of `float*`, one slot per registered meter, in registration order
      DMA instance              -> the host's QVR_IDma object

    The native process procedure is called with (pointer to the first context-record pointer, pointer past the
    last): the instances the host runs in this call. A model declares its record as a struct of pointer fields
   in field order and registers its process function through QVR_AsNativeProcessProc. */
#include "QVRDescriptionTypes.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

/** One field of a context record. */
using QVR_ContextField = void*;

/** A model's record type is a standard-layout struct of pointer-sized fields. */
template <class Context> constexpr bool QVR_IsContextRecord() noexcept
{
    return std::is_standard_layout<Context>::value && sizeof(Context) % sizeof(QVR_ContextField) == 0;
}

/** Number of fields (ports) of a model's record type. */
template <class Context> constexpr int32_t QVR_ContextFieldCount() noexcept
{
    return static_cast<int32_t>(sizeof(Context) / sizeof(QVR_ContextField));
}

/** The host's view of a typed process function `void Proc(Context* const* begin, Context* const* end)`:
    QVR_AsNativeProcessProc<Context, &Proc>() is the procedure to register. */
template <class Context, void (*Proc)(Context* const*, Context* const*)>
void QVR_NativeProcessTrampoline(void* const* instancesBegin, void* const* instancesEnd) noexcept
{
    static_assert(QVR_IsContextRecord<Context>(), "a context record is a struct of pointer-sized fields");
    Proc(reinterpret_cast<Context* const*>(instancesBegin), reinterpret_cast<Context* const*>(instancesEnd));
}

template <class Context, void (*Proc)(Context* const*, Context* const*)>
constexpr QVR_NativeProcessProc QVR_AsNativeProcessProc() noexcept
{
    return &QVR_NativeProcessTrampoline<Context, Proc>;
}
