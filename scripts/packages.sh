# Installs the Debian packages the project needs, those that are missing only.
# Sourced by ./test, ./run and fuzz/run.
# Designer's CMake package needs Qt's OpenGL module, which qt6-tools-dev does
# not pull in; designer-qt6 is Designer itself, for working on forms. The
# keyboard tests run once more on a virtual X display with the bus screen
# readers listen on. ICU gives the engine Unicode's line breaking and
# bidirectional algorithms, unicode-data the line-breaking cases it is tested
# against; the CJK and Thai fonts are for looking at those scripts. The
# Python package is built by SIP and PyQt-builder (which runs qmake and make)
# against PyQt6's .sip files, for Debian's interpreter, and tested with pytest.
lumetta_packages=(
  cmake ninja-build g++ clang clang-format libclang-rt-14-dev
  libgtest-dev googletest libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev
  qt6-tools-dev libqt6opengl6-dev designer-qt6
  libicu-dev unicode-data
  fonts-dejavu-core fonts-liberation fonts-wqy-microhei fonts-tlwg-loma-otf
  xvfb xauth dbus-daemon at-spi2-core
  python3-dev python3-pyqt6 pyqt6-dev sip-tools python3-pyqtbuild qmake6 make python3-pytest
)

lumetta_install_packages() {
  local missing=()
  for p in "${lumetta_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo > /dev/null; then
      echo "These Debian packages are missing: ${missing[*]}" >&2
      echo "Installing them needs root: run this as root, or install them with apt-get first." >&2
      return 1
    fi
    echo "Installing packages needs root; asking sudo."
    sudo=(sudo)
  fi
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
