#pragma once

#include <QString>

namespace db {

class Connection;

// The server an open connection reaches as its ODBC driver names it, a data source's settings
// included ("localhost"); an empty text where the driver does not say.
QString serverNameOf(Connection& connection);

}  // namespace db
