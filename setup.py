"""The build of the Python module for pip (pyproject.toml): CMake builds the
target quarnel_python, with QUARNEL_PYTHON_BUNDLE_LIBRARY linking the C
library into it, for the Python that runs pip; the module and its type hints
(quarnel-stubs/__init__.pyi) go into the wheel."""

import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = Path(__file__).resolve().parent


def project_version():
    """The version the top-level CMakeLists.txt gives the project, its one source."""
    found = re.search(r"^project\(Quarnel VERSION ([0-9.]+)", (ROOT / "CMakeLists.txt").read_text(), re.M)
    if found is None:
        raise RuntimeError("no project(Quarnel VERSION ...) in CMakeLists.txt")
    return found.group(1)


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        build = Path(self.build_temp).resolve() / "cmake"
        # The module asked for: without Python's headers the configure run
        # says which package is missing.
        options = ["-DCMAKE_BUILD_TYPE=Release", f"-DPython3_EXECUTABLE={sys.executable}",
                   "-DQUARNEL_BUILD_PYTHON=ON", "-DQUARNEL_PYTHON_BUNDLE_LIBRARY=ON", "-DQUARNEL_BUILD_GUI=OFF",
                   "-DQUARNEL_BUILD_TESTS=OFF", "-DQUARNEL_BUILD_BENCHMARKS=OFF", "-DQUARNEL_BUILD_CALC=OFF"]
        # Ninja where it is installed: a machine set up for the calculator has
        # it, and may have no make.
        generator = ["-G", "Ninja"] if shutil.which("ninja") else []
        subprocess.run(["cmake", "-S", str(ROOT), "-B", str(build), *generator, *options], check=True)
        subprocess.run(["cmake", "--build", str(build), "--target", "quarnel_python", "-j", str(os.cpu_count() or 1)],
                       check=True)
        module = Path(self.get_ext_fullpath(ext.name))
        module.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(build / "python" / module.name, module)
        stubs = Path(self.build_lib) / "quarnel-stubs"
        stubs.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(ROOT / "python" / "quarnel.pyi", stubs / "__init__.pyi")


# What setuptools writes goes into build-python/, beside CMake's build/ rather
# than into it. The tree's folders are no Python packages.
WORK = "build-python"
os.makedirs(WORK, exist_ok=True)
setup(version=project_version(), ext_modules=[Extension("quarnel", sources=[])], cmdclass={"build_ext": CMakeBuild},
      packages=[], py_modules=[], options={"build": {"build_base": WORK}, "egg_info": {"egg_base": WORK}})
