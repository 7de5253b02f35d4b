#!/usr/bin/env python3
"""Presses Pay (or Cancel) on a test-shop checkout page the way a browser does: reads the
page, finds the button's form and posts its fields, form-encoded, to the form's action.

    pay-checkout.py CHECKOUT-ADDRESS [pay|cancel]
"""
import sys
import urllib.parse
import urllib.request
from html.parser import HTMLParser


class Forms(HTMLParser):
    """Every form on the page: its action and its hidden fields."""

    def __init__(self):
        super().__init__()
        self.forms = []

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "form":
            self.forms.append({"action": attrs.get("action", ""), "fields": {}})
        elif tag == "input" and self.forms and attrs.get("name"):
            self.forms[-1]["fields"][attrs["name"]] = attrs.get("value", "")


def main():
    if len(sys.argv) < 2 or (len(sys.argv) > 2 and sys.argv[2] not in ("pay", "cancel")):
        sys.exit(__doc__)
    address, choice = sys.argv[1], (sys.argv[2] if len(sys.argv) > 2 else "pay")

    with urllib.request.urlopen(address, timeout=30) as page:
        forms = Forms()
        forms.feed(page.read().decode("utf-8"))

    for form in forms.forms:
        if form["action"].rstrip("/").endswith("/" + choice):
            target = urllib.parse.urljoin(address, form["action"])
            body = urllib.parse.urlencode(form["fields"]).encode()
            with urllib.request.urlopen(urllib.request.Request(target, data=body), timeout=30) as reply:
                print(f"{choice}: {reply.status}")
            return
    sys.exit(f"no {choice} button on {address}")


if __name__ == "__main__":
    main()
