/*
 * Opens libpq at run time and looks up each function by name into one table of pointers, filled
 * once and then shared by all callers. Both accessors read the same stored outcome, so a failed
 * attempt is remembered rather than tried again, and its message stays available.
 */
#include "platform/pg/LibPq.h"

#include <dlfcn.h>

#include <type_traits>

namespace quorbi::pg {

namespace {

// The major version the headers were written for.
constexpr const char* libraryName = "libpq.so.5";

struct Loaded {
    LibPq functions;
    QString error;
    bool complete = false;
};

Loaded load()
{
    Loaded loaded;
    // RTLD_NOW binds the library's own symbols here, so a missing dependency fails this call and
    // not a later query.
    void* library = dlopen(libraryName, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        loaded.error = QString::fromLocal8Bit(dlerror());
        return loaded;
    }
    bool found = true;
    const auto resolve = [&](auto& function, const char* name) {
        // The cast takes its type from the field, which libpq's header declares, so each pointer
        // gets the right signature.
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
        // Only the first missing name is reported; the remaining lookups still run.
        if (!function && found) {
            found = false;
            loaded.error = QStringLiteral("%1 has no %2").arg(QLatin1String(libraryName), QLatin1String(name));
        }
    };
    LibPq& pq = loaded.functions;
    resolve(pq.connectStartParams, "PQconnectStartParams");
    resolve(pq.connectPoll, "PQconnectPoll");
    resolve(pq.socket, "PQsocket");
    resolve(pq.setNoticeProcessor, "PQsetNoticeProcessor");
    resolve(pq.finish, "PQfinish");
    resolve(pq.status, "PQstatus");
    resolve(pq.errorMessage, "PQerrorMessage");
    resolve(pq.sendQueryParams, "PQsendQueryParams");
    resolve(pq.flush, "PQflush");
    resolve(pq.consumeInput, "PQconsumeInput");
    resolve(pq.isBusy, "PQisBusy");
    resolve(pq.getResult, "PQgetResult");
    resolve(pq.makeEmptyPGresult, "PQmakeEmptyPGresult");
    resolve(pq.clear, "PQclear");
    resolve(pq.resultStatus, "PQresultStatus");
    resolve(pq.resultErrorMessage, "PQresultErrorMessage");
    resolve(pq.ntuples, "PQntuples");
    resolve(pq.nfields, "PQnfields");
    resolve(pq.fname, "PQfname");
    resolve(pq.ftype, "PQftype");
    resolve(pq.getisnull, "PQgetisnull");
    resolve(pq.getlength, "PQgetlength");
    resolve(pq.getvalue, "PQgetvalue");
    // One missing function is enough to make functions() answer null, so callers never see a
    // partly filled table.
    loaded.complete = found;
    return loaded;
}

const Loaded& loaded()
{
    // Made once, by whichever thread comes first; the others wait for it.
    static const Loaded library = load();
    return library;
}

} // namespace

const LibPq* LibPq::functions()
{
    return loaded().complete ? &loaded().functions : nullptr;
}

QString LibPq::loadError()
{
    return loaded().error;
}

} // namespace quorbi::pg
