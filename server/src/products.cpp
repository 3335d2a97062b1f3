/*
 * Sells short mail addresses through a local checkout. reserve checks the request and stores a
 * time-limited reservation, and the checkout page then finds it by its random id through checkout,
 * pay or cancel. Prices come only from kShortAddressPlans, looked up by price id, so a client can
 * only choose a plan and never an amount. The return URLs are checked against the configured
 * origins before they are stored, and pay and cancel later send the browser to them. The Store
 * decides, against the current time, whether a name is free and whether a claim or payment
 * succeeds.
 */
#include "products.h"

#include <algorithm>

#include "address_names.h"
#include "field_rules.h"
#include "iso_time.h"
#include "random_token.h"

namespace velmor::server {

namespace {

constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;
constexpr std::size_t kMaxNameLength = 100;
constexpr std::size_t kReservationIdBytes = 16;

// Linear search over the plan table. An unknown id gives nullptr, which callers turn into invalid
// input or an unknown checkout.
const PricePlan* find_plan(std::string_view price_id) {
  for (const auto& plan : kShortAddressPlans) {
    if (price_id == plan.price_id) return &plan;
  }
  return nullptr;
}

// "scheme://authority" of an absolute address.
std::optional<std::string_view> origin_of(std::string_view url) {
  const auto separator = url.find("://");
  if (separator == std::string_view::npos) return std::nullopt;
  const auto end = url.find_first_of("/?#", separator + 3);
  return url.substr(0, end);
}

// Used both for a missing reservation and for one whose price id no longer names a plan, so the
// page cannot tell these cases apart.
Failure unknown_checkout() { return not_found("No such checkout"); }

}  // namespace

Products::Products(Store& store, std::string mail_domain, std::string checkout_base,
                   std::vector<std::string> return_origins)
    : store_(store),
      mail_domain_(std::move(mail_domain)),
      checkout_base_(std::move(checkout_base)),
      return_origins_(std::move(return_origins)) {}

// A URL passes only when its origin exactly equals an entry of return_origins_, with case and port
// included, so an origin that merely starts with an allowed one fails. It must also contain no
// byte at or below 0x20 (space and control bytes) and be at most 4096 bytes long.
bool Products::is_allowed_return(std::string_view url) const {
  const auto origin = origin_of(url);
  const bool visible =
      std::none_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= 0x20; });
  return origin && visible && url.size() <= 4096 &&
         std::find(return_origins_.begin(), return_origins_.end(), *origin) != return_origins_.end();
}

Outcome<bool> Products::is_available(std::string_view username) {
  // The name is lowercased before both the rule check and the store lookup, so "Bob" and "bob" ask
  // about the same address.
  const auto name = ascii_lower(username);
  if (auto problem = short_name_problem(name)) return invalid(*problem);
  return store_.is_name_free(name, unix_now());
}

// Checks every input before touching the store, in this order: short-name rules, display-name
// length, public key, price, return URLs. The first failure is returned as kInvalid. Only then is
// a reservation created, and a name clash at that point becomes kConflict.
Outcome<std::string> Products::reserve(AccountId account_id, const ReservationRequest& request) {
  const auto local_part = ascii_lower(request.username);
  if (auto problem = short_name_problem(local_part)) return invalid(*problem);
  const auto name_length = visible_text_length(request.name);
  // visible_text_length gives no value for text it rejects. An empty name, or one over 100 counted
  // characters, is refused too.
  if (!name_length || *name_length == 0 || *name_length > kMaxNameLength) {
    return invalid("name must be 1 to " + std::to_string(kMaxNameLength) + " characters of text");
  }
  // The key is stored in the form compressed_public_key returns, not as the client sent it.
  const auto public_key = compressed_public_key(request.public_key);
  if (!public_key) return invalid("publicKey is not a secp256k1 public key");
  const auto* plan = find_plan(request.price_id);
  if (!plan) return invalid("priceId names no price");
  if (!is_allowed_return(request.success_url) || !is_allowed_return(request.cancel_url)) {
    return invalid("successUrl and cancelUrl must lead back to this service or an allowed origin");
  }

  const auto now = unix_now();
  Reservation reservation;
  // 16 random bytes become a 32-digit hex id. The id is the last part of the checkout address and
  // is how the page later finds the reservation.
  reservation.id = random_hex(kReservationIdBytes);
  reservation.account_id = account_id;
  reservation.local_part = local_part;
  reservation.name = request.name;
  reservation.public_key = *public_key;
  reservation.derive_path = request.derive_path;
  // The price id and the period are copied from the plan, so pay later reads the term from the
  // reservation itself.
  reservation.price_id = plan->price_id;
  reservation.period_days = plan->period_days;
  reservation.success_url = request.success_url;
  reservation.cancel_url = request.cancel_url;
  // The reservation stays payable for 30 minutes (kReservationSeconds) from now.
  reservation.expires_at = now + kReservationSeconds;
  // A refusal from create_reservation is reported as kConflict, with a message meant for the user.
  if (!store_.create_reservation(reservation, now)) {
    return Failure{Fault::kConflict, "Address already exists", "This address is already taken"};
  }
  return checkout_base_ + "/checkout/" + reservation.id;
}

std::vector<Subscription> Products::subscriptions(AccountId account_id) {
  std::vector<Subscription> result;
  for (const auto& address : store_.list_addresses(account_id)) {
    // Addresses without a subscription end time are skipped. A missing price id is sent as an
    // empty string.
    if (!address.subscription_ended) continue;
    result.push_back(Subscription{address.id, address.local_part + "@" + mail_domain_, *address.subscription_ended,
                                  address.price_id.value_or("")});
  }
  return result;
}

Outcome<CheckoutView> Products::checkout(const std::string& reservation_id) {
  const auto reservation = store_.find_reservation(reservation_id);
  if (!reservation) return unknown_checkout();
  const auto* plan = find_plan(reservation->price_id);
  if (!plan) return unknown_checkout();
  // Open only while the state is "open" and expires_at is still in the future. An expired
  // reservation is still shown, just not as payable.
  const bool open = reservation->state == "open" && reservation->expires_at > unix_now();
  return CheckoutView{reservation->local_part + "@" + mail_domain_, *plan, open};
}

Outcome<CheckoutReturn> Products::pay(const std::string& reservation_id) {
  const auto reservation = store_.find_reservation(reservation_id);
  if (!reservation) return unknown_checkout();
  const auto now = unix_now();
  // The paid term starts at the time of payment: the 365-day plan paid at T ends at T + 365 ×
  // 86400 = T + 31,536,000 seconds. pay_reservation decides the outcome, so a reservation found
  // above can still turn out closed.
  switch (store_.pay_reservation(reservation_id, now, now + reservation->period_days * kSecondsPerDay)) {
    case PaymentResult::kPaid:
      // kTaken sends the browser to cancel_url, and kNotOpen falls through to the kConflict
      // failure below.
      return CheckoutReturn{reservation->success_url};
    case PaymentResult::kTaken:
      return CheckoutReturn{reservation->cancel_url};
    case PaymentResult::kNotOpen:
      break;
  }
  return Failure{Fault::kConflict, "Checkout closed", "This checkout was paid, cancelled or has expired"};
}

Outcome<CheckoutReturn> Products::cancel(const std::string& reservation_id) {
  const auto reservation = store_.find_reservation(reservation_id);
  if (!reservation) return unknown_checkout();
  // Whatever state the reservation is in, the browser is sent to its cancel URL; any result of
  // cancel_reservation is not checked.
  store_.cancel_reservation(reservation_id, unix_now());
  return CheckoutReturn{reservation->cancel_url};
}

}  // namespace velmor::server
