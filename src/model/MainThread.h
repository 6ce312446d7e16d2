#pragma once

#include <QCoreApplication>
#include <QThread>

namespace quorbi {

// Records and repositories belong to the GUI thread; a call from elsewhere is a programming
// error that debug builds stop at.
inline void assertMainThread()
{
    Q_ASSERT(!QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread());
}

} // namespace quorbi
