/*
 * Maps each split result code to its task status: ESplitNoSilenceFound becomes
 * ETaskSilenceDetectionFailed, and any value outside the listed cases falls through to
 * ETaskUnexpectedError.
 */
#include "engine/ProgressInfo.h"

#include "engine/SplitStatus.h"

int TaskStatusFromSplitCode(int code)
{
    switch (static_cast<ESplitCode>(code)) {
    case ESplitOk:
        return ETaskOk;
    case ESplitCancelled:
        return ETaskCancelled;
    case ESplitReadError:
        return ETaskReadError;
    case ESplitWriteError:
        return ETaskWriteError;
    case ESplitCorruptInput:
        return ETaskCorruptInput;
    case ESplitEngineError:
        return ETaskEngineError;
    case ESplitDecoderError:
        return ETaskDecoderError;
    case ESplitNoSilenceFound:
        return ETaskSilenceDetectionFailed;
    }
    return ETaskUnexpectedError;
}
