// Readable JSON form of a stand-in database (see docs/database-format.md).
#pragma once

#include <QByteArray>

#include "platform/actserver/database.h"

namespace actdb {

// Parses a database description. Fails with actserver::DatabaseError naming
// the place: "line L, column C: ..." for bad JSON, "$.users[2].name: ..." for
// a bad value.
actserver::DatabaseContent ContentFromJson(const QByteArray& json);

// The description of a database as read back; users carry no password and
// the top level says "passwordsOmitted": true.
QByteArray ContentToJson(const actserver::DatabaseContent& content);

}  // namespace actdb
