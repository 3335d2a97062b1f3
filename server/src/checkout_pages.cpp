/*
 * Serves the checkout pages for a product reservation and handles their pay and cancel forms. The
 * constructor registers three routes on a private router, and handle() passes every request to it.
 * Each route asks Products about the id in the path. A failure becomes an HTML error page, a
 * closed checkout becomes a 410 page, and a pay or cancel that succeeds becomes a 303 redirect to
 * the URL Products returns.
 */
#include "checkout_pages.h"

#include <cstdio>

namespace velmor::server {

namespace {

// Lets no resources load except the inline style block; the page has no scripts.
constexpr const char* kPolicy =
    "default-src 'none'; style-src 'unsafe-inline'; base-uri 'none'; frame-ancestors 'none'";

// Escapes the five characters that are special in HTML text and in quoted attributes. For example,
// a"b<c becomes a&quot;b&lt;c.
std::string escape_html(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

// The title is escaped here, but content goes in as raw HTML, so callers must escape any text they
// place in it.
Response html_page(int status, const std::string& title, const std::string& content) {
  Response response;
  response.status = status;
  response.headers["Content-Type"] = "text/html; charset=utf-8";
  response.headers["Cache-Control"] = "no-store";
  response.headers["Content-Security-Policy"] = kPolicy;
  response.body =
      "<!doctype html><html lang=\"en\"><meta charset=\"utf-8\"><meta name=\"viewport\" "
      "content=\"width=device-width\"><title>" +
      escape_html(title) +
      " | Velmor Mail</title><style>body{font-family:sans-serif;max-width:28rem;margin:4rem auto;"
      "padding:0 1rem}button{font-size:1rem;padding:.5rem 1.2rem;margin-right:.5rem}</style><h1>" +
      escape_html(title) + "</h1>" + content;
  return response;
}

Response failure_page(const Failure& failure) {
  // A not-found fault gives 404; every other fault gives 409, with the failure's error as the
  // title.
  const int status = failure.fault == Fault::kNotFound ? 404 : 409;
  return html_page(status, failure.error, "<p>" + escape_html(failure.message) + "</p>");
}

// A 303 makes the browser follow the form POST with a GET to the URL.
Response see_other(const std::string& url) {
  Response response;
  response.status = 303;
  response.headers["Location"] = url;
  response.headers["Cache-Control"] = "no-store";
  return response;
}

std::string price_text(const PricePlan& plan) {
  char text[32];
  // Splits cents into whole units and two padded digits, so 1250 with currency EUR gives "12.50
  // EUR".
  std::snprintf(text, sizeof text, "%d.%02d", plan.amount_cents / 100, plan.amount_cents % 100);
  return std::string(text) + " " + plan.currency;
}

std::string period_text(const PricePlan& plan) {
  // Counts whole years only, so 730 days give "2 years" and 400 days give "1 year".
  const int years = plan.period_days / 365;
  return years == 1 ? "1 year" : std::to_string(years) + " years";
}

}  // namespace

CheckoutPages::CheckoutPages(Products& products) {
  // Products is captured by reference, so it must outlive these pages.
  routes_.add("GET", "/checkout/{id}", [&products](const Request&, const PathParams& params) {
    const auto view = products.checkout(params.at("id"));
    if (!view) return failure_page(view.failure());
    const auto& id = params.at("id");
    const auto summary = "<p>Short address <strong>" + escape_html(view->address) + "</strong> for " +
                         period_text(view->plan) + ": " + price_text(view->plan) + ".</p>";
    // A closed checkout still shows the summary, but with 410 and no form.
    if (!view->open) {
      return html_page(410, "Checkout closed", summary + "<p>This checkout was paid, cancelled or has expired.</p>");
    }
    return html_page(200, "Checkout",
                     summary +
                         "<p>This is the service's local checkout; no money is charged.</p>"
                         "<form method=\"post\" action=\"/checkout/" +
                         escape_html(id) +
                         "/pay\">"
                         "<button type=\"submit\">Pay</button>"
                         "<button type=\"submit\" formaction=\"/checkout/" +
                         escape_html(id) + "/cancel\">Cancel</button></form>");
  });
  routes_.add("POST", "/checkout/{id}/pay", [&products](const Request&, const PathParams& params) {
    const auto paid = products.pay(params.at("id"));
    return paid ? see_other(paid->url) : failure_page(paid.failure());
  });
  routes_.add("POST", "/checkout/{id}/cancel", [&products](const Request&, const PathParams& params) {
    const auto cancelled = products.cancel(params.at("id"));
    return cancelled ? see_other(cancelled->url) : failure_page(cancelled.failure());
  });
}

Response CheckoutPages::handle(const Request& request) const { return routes_.handle(request); }

}  // namespace velmor::server
