"""A program of one's own on the installed module, which mypy --strict must
pass: it does only when mypy finds the module's type hints."""

import quarnel


def psi_of(bar: str) -> str:
    return quarnel.convert("bar", bar)


def statuses(texts: list[str]) -> list[str]:
    return [status for status, _ in quarnel.convert_many("bar", texts)]


print(psi_of("1"), statuses(["1", ""]))
