#pragma once

#include <QString>

// Checks of typed form values shared by several forms. Each gives the message to show
// under the field, or an empty text when the value is valid.
namespace tessivo::validators {

// An optional e-mail address: empty is valid; otherwise the address trimmed of blanks
// must look like name@domain.tld, be at most 100 characters, have no ".." and not begin
// with ".". The first rule broken gives the message.
QString email(const QString& text);

}  // namespace tessivo::validators
