#pragma once

#include <QProcess>

#include <csignal>
#include <sys/prctl.h>

// A helper process started by an end-to-end test ends with the test, also when the test crashes: else it
// would hold the test's output open and the run would wait for it until its time-out.
inline void endWithThisProcess(QProcess &process)
{
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}
