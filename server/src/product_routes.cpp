// /products: short-address prices, availability, reservation and subscriptions.
#include "api_access.h"
#include "api_json.h"
#include "api_routes.h"
#include "iso_time.h"

namespace velmor::server {

namespace {

// Upper limit for derivePath: the largest signed 32-bit value, so every accepted index fits in a
// signed 32-bit integer.
constexpr std::int64_t kMaxDerivePath = 0x7fffffff;

}  // namespace

// Registers the four /v1/products routes, each behind signed_in with the session service. The
// handlers keep references to the services taken here, so the ApiServices objects must outlive the
// router.
void add_product_routes(ApiRouter& router, const ApiServices& services) {
  auto& products = services.products;
  auto& sessions = services.sessions;

  router.add("GET", "/v1/products/short-aliases/pricing",
             signed_in(sessions, [](const Request&, const PathParams&, const Caller&) {
               // Prices come from the compiled-in plan table, not from the store, so this handler
               // needs no service and captures nothing.
               auto results = nlohmann::json::array();
               for (const auto& plan : kShortAddressPlans) {
                 // The period is sent as a string of days, while the amount stays a number of
                 // cents: the one-year plan gives "365" and 2900.
                 results.push_back({{"priceId", plan.price_id},
                                    {"period", std::to_string(plan.period_days)},
                                    {"amount", plan.amount_cents},
                                    {"currency", plan.currency}});
               }
               return json_response({{"results", results}});
             }));

  router.add("POST", "/v1/products/short-aliases/check",
             signed_in(sessions, [&](const Request& request, const PathParams&, const Caller&) {
               const auto body = parse_object(request);
               if (!body) return failure_response(body.failure());
               Fields fields(*body);
               // Field errors build up in fields and are checked once, after every read. 256 is
               // only the limit passed for the raw text; the short-name rules are applied by
               // Products::is_available.
               const auto username = fields.text("username", 256);
               if (fields.failure()) return failure_response(*fields.failure());
               const auto available = products.is_available(username);
               if (!available) return failure_response(available.failure());
               return json_response({{"available", *available}});
             }));

  router.add("POST", "/v1/products/short-aliases/reserve",
             signed_in(sessions, [&](const Request& request, const PathParams&, const Caller& caller) {
               const auto body = parse_object(request);
               if (!body) return failure_response(body.failure());
               Fields fields(*body);
               ReservationRequest reservation;
               reservation.name = fields.text("name", 1024);
               reservation.username = fields.text("username", 256);
               reservation.public_key = fields.text("publicKey", 256);
               // derivePath must be an integer from 0 to kMaxDerivePath. successUrl and cancelUrl
               // get no limit here because Products::reserve checks them against the allowed
               // origins and a 4096-byte cap.
               reservation.derive_path = fields.integer("derivePath", 0, kMaxDerivePath);
               reservation.price_id = fields.text("priceId", 256);
               reservation.success_url = fields.text("successUrl");
               reservation.cancel_url = fields.text("cancelUrl");
               if (fields.failure()) return failure_response(*fields.failure());
               // The reservation belongs to the signed-in account. On success the response carries
               // the local checkout page address the browser should open.
               const auto url = products.reserve(caller.account_id, reservation);
               if (!url) return failure_response(url.failure());
               return json_response({{"success", true}, {"url", *url}});
             }));

  router.add("GET", "/v1/products/subscriptions",
             signed_in(sessions, [&](const Request&, const PathParams&, const Caller& caller) {
               auto results = nlohmann::json::array();
               // Products returns only addresses that have a subscription end time; ended is sent
               // as ISO time text.
               for (const auto& subscription : products.subscriptions(caller.account_id)) {
                 results.push_back({{"addressId", subscription.address_id},
                                    {"address", subscription.address},
                                    {"priceId", subscription.price_id},
                                    {"ended", iso_time(subscription.ended)}});
               }
               return json_response({{"results", results}});
             }));
}

}  // namespace velmor::server
