// Paid short addresses: prices, the availability check, reservations paid or cancelled on the local
// checkout page, and the account's subscriptions. Paying creates the Address with its subscription.
//
// Thread-safety: every method may be called from many threads at once.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "outcome.h"
#include "store.h"

namespace velmor::server {

struct PricePlan {
  const char* price_id;
  int period_days;
  int amount_cents;
  const char* currency;
};

inline constexpr PricePlan kShortAddressPlans[] = {
    {"short-address-1y", 365, 2900, "usd"},
    {"short-address-3y", 1095, 6900, "usd"},
};

struct ReservationRequest {
  std::string name;
  std::string username;
  std::string public_key;
  std::int64_t derive_path = 0;
  std::string price_id;
  std::string success_url;
  std::string cancel_url;
};

struct Subscription {
  std::string address_id;
  std::string address;
  std::int64_t ended = 0;
  std::string price_id;
};

// What the checkout page shows.
struct CheckoutView {
  std::string address;
  PricePlan plan;
  bool open = false;  // still payable
};

// Where the browser goes after paying or cancelling.
struct CheckoutReturn {
  std::string url;
};

class Products {
 public:
  // Reservations can be paid within this time.
  static constexpr std::int64_t kReservationSeconds = 30 * 60;

  // checkout_base: the public address of the service, to which "/checkout/<id>" is appended.
  // return_origins: the origins that successUrl and cancelUrl may lead to.
  Products(Store& store, std::string mail_domain, std::string checkout_base, std::vector<std::string> return_origins);

  // kInvalid when the name breaks the short-address rules.
  Outcome<bool> is_available(std::string_view username);

  // The checkout page's address; kConflict when the name is taken or reserved.
  Outcome<std::string> reserve(AccountId account_id, const ReservationRequest& request);

  std::vector<Subscription> subscriptions(AccountId account_id);

  Outcome<CheckoutView> checkout(const std::string& reservation_id);
  Outcome<CheckoutReturn> pay(const std::string& reservation_id);
  Outcome<CheckoutReturn> cancel(const std::string& reservation_id);

 private:
  bool is_allowed_return(std::string_view url) const;

  Store& store_;
  std::string mail_domain_;
  std::string checkout_base_;
  std::vector<std::string> return_origins_;
};

}  // namespace velmor::server
