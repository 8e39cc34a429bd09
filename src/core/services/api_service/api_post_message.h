#pragma once

#include "core/services/api_service/api.h"

namespace api_post {

// A post without a body whose failure carries the server's own "message" when the reply has one (API::POST
// keeps the status key for a post without a body). For the calls whose failure shows what the server said.
QCoro::Task<POSTResponse> withServerMessage(QString baseAddress, QString path);

} // namespace api_post
