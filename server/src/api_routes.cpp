/*
 * Builds the single /v1 router by letting each route group add its routes. The order of these
 * calls is the order in which routes are tried.
 */
#include "api_routes.h"

namespace velmor::server {

ApiRouter build_api(const ApiServices& services) {
  ApiRouter router;
  add_auth_routes(router, services);
  add_profile_routes(router, services);
  add_address_routes(router, services);
  add_settings_routes(router, services);
  add_product_routes(router, services);
  add_message_routes(router, services);
  add_mailbox_routes(router, services);
  add_submit_routes(router, services);
  return router;
}

}  // namespace velmor::server
