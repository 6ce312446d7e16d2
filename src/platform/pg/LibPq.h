#pragma once

#include <libpq-fe.h>

#include <QString>

namespace quorbi::pg {

// The libpq functions this layer calls, from the library opened on first use. Most runs never
// fetch release notes, and libpq brings the TLS, Kerberos and LDAP libraries with it: linked to
// the program, all of them would be loaded and relocated at every start.
struct LibPq {
    decltype(&PQconnectStartParams) connectStartParams = nullptr;
    decltype(&PQconnectPoll) connectPoll = nullptr;
    decltype(&PQsocket) socket = nullptr;
    decltype(&PQsetNoticeProcessor) setNoticeProcessor = nullptr;
    decltype(&PQfinish) finish = nullptr;
    decltype(&PQstatus) status = nullptr;
    decltype(&PQerrorMessage) errorMessage = nullptr;
    decltype(&PQsendQueryParams) sendQueryParams = nullptr;
    decltype(&PQflush) flush = nullptr;
    decltype(&PQconsumeInput) consumeInput = nullptr;
    decltype(&PQisBusy) isBusy = nullptr;
    decltype(&PQgetResult) getResult = nullptr;
    decltype(&PQmakeEmptyPGresult) makeEmptyPGresult = nullptr;
    decltype(&PQclear) clear = nullptr;
    decltype(&PQresultStatus) resultStatus = nullptr;
    decltype(&PQresultErrorMessage) resultErrorMessage = nullptr;
    decltype(&PQntuples) ntuples = nullptr;
    decltype(&PQnfields) nfields = nullptr;
    decltype(&PQfname) fname = nullptr;
    decltype(&PQftype) ftype = nullptr;
    decltype(&PQgetisnull) getisnull = nullptr;
    decltype(&PQgetlength) getlength = nullptr;
    decltype(&PQgetvalue) getvalue = nullptr;

    // The functions, loaded by the first call from any thread; null when the library or one of
    // them cannot be found. The library stays loaded for the rest of the run.
    static const LibPq* functions();
    // Why functions() is null; empty when it is not.
    static QString loadError();
};

} // namespace quorbi::pg
