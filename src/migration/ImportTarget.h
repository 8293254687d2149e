#pragma once

#include "platform/data/Connection.h"

#include <QString>

// The database a connection reaches: by name as the user knows it (database, server and port),
// and as the server tells it apart from every other (the identifier of its cluster, which no
// other server shares whatever name it is reached by).
struct DatabaseIdentity {
    QString name;
    QString server;  // "localhost:5432"
    QString cluster;

    bool isSameAs(const DatabaseIdentity& other) const { return cluster == other.cluster && name == other.name; }
};

// Throws DbError.
DatabaseIdentity IdentityOf(db::Connection& connection);
