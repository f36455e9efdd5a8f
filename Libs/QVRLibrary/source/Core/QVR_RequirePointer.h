#pragma once
/** QVR_REQUIRE_POINTER: refuses a null pointer the host handed to a host-called operation. */
#include "QVR_CHostServices.h"
#include "QVR_Results.h"

/** Reports a null pointer as a failed assertion and returns QVR_ERROR_NULL_ARGUMENT from the caller. */
#define QVR_REQUIRE_POINTER(pointer)                                                                         \
    do                                                                                                       \
    {                                                                                                        \
        if ((pointer) == nullptr)                                                                            \
        {                                                                                                    \
            QVR_CHostServices::HandleAssertFailure(QVR_SOURCE_FILE, __LINE__, "NULL != " #pointer,           \
                                                   QVR_CHostServices::cAssertFlags);                         \
            return QVR_ERROR_NULL_ARGUMENT;                                                                  \
        }                                                                                                    \
    } while (0)
