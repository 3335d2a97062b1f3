// /addresses: the address list, aliases and the public-key lookup.
#include "api_access.h"
#include "api_json.h"
#include "api_routes.h"
#include "iso_time.h"
#include "url_encoding.h"

namespace velmor::server {

namespace {

constexpr std::int64_t kMaxDerivePath = 0x7fffffff;  // non-hardened child indexes only

// The full address joins the local part to the mail domain. A missing note is sent as JSON null,
// and "subscription" appears only when an end time is set.
nlohmann::json address_json(const Address& address, const Addresses& addresses) {
  nlohmann::json json{
      {"id", address.id},         {"address", addresses.full_address(address.local_part)},
      {"name", address.name},     {"note", address.note ? nlohmann::json(*address.note) : nlohmann::json(nullptr)},
      {"active", address.active}, {"main", address.main}};
  if (address.subscription_ended) json["subscription"] = {{"ended", iso_time(*address.subscription_ended)}};
  return json;
}

// A failed outcome becomes its mapped HTTP error, and a success becomes the address JSON.
Response address_response(const Outcome<Address>& address, const Addresses& addresses) {
  if (!address) return failure_response(address.failure());
  return json_response(address_json(*address, addresses));
}

}  // namespace

// Every route here is wrapped in signed_in, so each handler runs with an authenticated caller. The
// lambdas capture addresses and sessions by reference, so the services must outlive the router.
void add_address_routes(ApiRouter& router, const ApiServices& services) {
  auto& addresses = services.addresses;
  auto& sessions = services.sessions;

  router.add("GET", "/v1/addresses", signed_in(sessions, [&](const Request&, const PathParams&, const Caller& caller) {
               auto results = nlohmann::json::array();
               for (const auto& address : addresses.list(caller.account_id)) {
                 results.push_back(address_json(address, addresses));
               }
               return json_response({{"results", results}});
             }));

  router.add("POST", "/v1/addresses",
             signed_in(sessions, [&](const Request& request, const PathParams&, const Caller& caller) {
               const auto body = parse_object(request);
               if (!body) return failure_response(body.failure());
               Fields fields(*body);
               NewAliasRequest alias;
               alias.name = fields.text("name", 1024);
               alias.username = fields.text("username", 256);
               alias.public_key = fields.text("publicKey", 256);
               // derivePath is required: a value that is missing, is not an integer or lies
               // outside 0 to kMaxDerivePath records a failure and reads as 0.
               alias.derive_path = fields.integer("derivePath", 0, kMaxDerivePath);
               // An absent captcha becomes empty text. Addresses then rejects it whenever a
               // verifier is configured.
               alias.captcha = fields.optional_text("captcha").value_or("");
               alias.client_address = request.remote_address;
               // This single check comes after all the reads, and the error names only the first
               // bad field.
               if (fields.failure()) return failure_response(*fields.failure());
               return address_response(addresses.create_alias(caller.account_id, alias), addresses);
             }));

  router.add("GET", "/v1/addresses/public-key",
             signed_in(sessions, [&](const Request& request, const PathParams&, const Caller&) {
               // The address comes from the query string. An absent or empty value is rejected
               // before any lookup.
               const auto address = query_parameter(request.query, "address");
               if (!address || address->empty()) return failure_response(invalid("address is required"));
               // The caller is ignored, so any signed-in account can look up the key of any
               // address, not only its own.
               const auto key = addresses.public_key_of(*address);
               if (!key) return failure_response(key.failure());
               return json_response({{"publicKey", *key}});
             }));

  router.add("PATCH", "/v1/addresses/{id}",
             signed_in(sessions, [&](const Request& request, const PathParams& params, const Caller& caller) {
               const auto body = parse_object(request);
               if (!body) return failure_response(body.failure());
               Fields fields(*body);
               AddressChange change;
               change.name = fields.optional_text("name", 1024);
               // has() separates an absent note from an explicit null. Null sets change.note to an
               // engaged optional holding no text, while an absent note leaves change.note unset.
               if (fields.has("note")) change.note = fields.optional_text("note", 8192);
               change.active = fields.optional_boolean("active");
               if (fields.failure()) return failure_response(*fields.failure());
               // at("id") finds its value because the pattern has an {id} segment, and match only
               // returns params after filling every parameter segment.
               return address_response(addresses.update(caller.account_id, params.at("id"), change), addresses);
             }));

  router.add("DELETE", "/v1/addresses/{id}",
             signed_in(sessions, [&](const Request&, const PathParams& params, const Caller& caller) {
               const auto removed = addresses.remove(caller.account_id, params.at("id"));
               return removed ? success_response() : failure_response(removed.failure());
             }));
}

}  // namespace velmor::server
