# Shared by test.sh and demo.sh: installs the Debian packages the build needs (only when
# some are missing) and configures the one build folder both scripts use.

VANTOR_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
VANTOR_BUILD="${VANTOR_BUILD:-$VANTOR_ROOT/build}"
# Compile jobs: three quarters of the cores (all of them on one to three). A compile touches up
# to a gigabyte of memory, and memory, not the cores, limits a parallel build: on an 8-core
# machine eight jobs finished no sooner than six and used 40 % more CPU time.
vantor_cores="$(nproc)"
VANTOR_JOBS="${VANTOR_JOBS:-$(( vantor_cores <= 3 ? vantor_cores : (3 * vantor_cores + 3) / 4 ))}"
# Tests: one at a time per core. More slots than cores did not end the run sooner: the
# editor's end-to-end sessions wait little enough that beside each other they fill the cores.
VANTOR_TEST_SLOTS="${VANTOR_TEST_SLOTS:-$vantor_cores}"

VANTOR_BUILD_PACKAGES=(
    build-essential cmake ninja-build pkg-config ccache patch
    juce-modules-source juce-tools fst-dev
    libasound2-dev libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev
    libxcomposite-dev libfreetype-dev libfontconfig1-dev libflac-dev libvorbis-dev libogg-dev
    libpng-dev libgtest-dev googletest libbenchmark-dev
)
VANTOR_TEST_PACKAGES=( xvfb xauth openbox x11-utils libxtst-dev xsettingsd valgrind libxml2-utils python3 )

vantor_install_packages ()
{
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    echo "Installing Debian packages: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

vantor_configure ()
{
    # A new build folder uses Ninja where it is installed: it starts compiling the tests while
    # the shared code still links. A folder configured before keeps its generator (CMake
    # refuses to switch one).
    local generator=()
    if [ ! -f "$VANTOR_BUILD/CMakeCache.txt" ] && command -v ninja >/dev/null 2>&1; then
        generator=(-G Ninja)
    fi
    cmake -S "$VANTOR_ROOT" -B "$VANTOR_BUILD" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release "$@"
}
