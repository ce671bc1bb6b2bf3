/*
 * Passes make on to the connection, whose atomic answered_ flag admits one reply.
 */
#include "server/HttpReply.h"

#include "server/HttpConnection.h"

namespace paver::server {

void HttpReply::operator()(std::function<HttpResponse()> make) const {
    connection_->Send(std::move(make));
}

} // namespace paver::server
