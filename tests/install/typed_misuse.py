"""A program that uses the installed module wrongly: mypy must find the fault
from the module's type hints, a text taken for a number."""

import quarnel

psi: float = quarnel.convert("bar", "1")
