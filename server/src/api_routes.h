// The /v1 endpoint table, one add_*_routes per area, each in its own file.
#pragma once

#include "account_settings.h"
#include "accounts.h"
#include "addresses.h"
#include "contacts.h"
#include "mail_submit.h"
#include "mailboxes.h"
#include "messages.h"
#include "api_router.h"
#include "products.h"
#include "rate_limiter.h"
#include "sessions.h"
#include "two_factor.h"

namespace velmor::server {

struct ApiServices {
  Accounts& accounts;
  Sessions& sessions;
  TwoFactor& two_factor;
  Addresses& addresses;
  AccountSettings& settings;
  Products& products;
  Mailboxes& mailboxes;
  Messages& messages;
  MailSubmit& submit;
  Contacts& contacts;
  RateLimiter& limiter;
  // Attempts per client address on each of sign-in, sign-up, name check, recovery and two-factor.
  RateLimit client_limit;
  // Whether a captcha is checked at sign-up (for the captcha check endpoint).
  const CaptchaVerifier* captcha = nullptr;
};

// Every /v1 route, and the speech-to-text paths under /aimlapi/v1.
ApiRouter build_api(const ApiServices& services);

void add_auth_routes(ApiRouter& router, const ApiServices& services);
void add_profile_routes(ApiRouter& router, const ApiServices& services);
void add_address_routes(ApiRouter& router, const ApiServices& services);
void add_settings_routes(ApiRouter& router, const ApiServices& services);
void add_product_routes(ApiRouter& router, const ApiServices& services);
// Before the mailbox routes: "/v1/mailboxes/messages" would match "/v1/mailboxes/{id}".
void add_message_routes(ApiRouter& router, const ApiServices& services);
void add_mailbox_routes(ApiRouter& router, const ApiServices& services);
void add_submit_routes(ApiRouter& router, const ApiServices& services);

}  // namespace velmor::server
