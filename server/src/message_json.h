// Mail records as the API writes them: Mailbox, Message with its attachments, list pages.
#pragma once

#include <nlohmann/json.hpp>

#include "mail_store.h"
#include "messages.h"

namespace velmor::server {

nlohmann::json mailbox_json(const Mailbox& mailbox);
nlohmann::json message_json(const StoredMessage& message);
nlohmann::json message_page_json(const MessageListPage& page);

}  // namespace velmor::server
