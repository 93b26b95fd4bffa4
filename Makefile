# Set-up, build, run and test on Debian 12. Every target installs the Debian
# packages it needs first (as root, or through sudo).

BUILD_DIR ?= build
JOBS ?= $(shell nproc)
PACKAGES := cmake g++ make pkg-config qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins \
	qt6-image-formats-plugins libqt6svg6 libqt6opengl6-dev libgl1-mesa-dev libqscintilla2-qt6-dev libdtl-dev \
	python3 python3-pyftpdlib adwaita-icon-theme hicolor-icon-theme fonts-dejavu-core \
	qtkeychain-qt6-dev python3-openssl openssl vsftpd gnome-keyring dbus libsecret-tools \
	desktop-file-utils appstream dpkg-dev clang-format librsvg2-bin xvfb openbox x11-utils libxtst-dev \
	qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-translations-l10n libqscintilla2-qt6-l10n \
	libssh-dev openssh-server openssh-client python3-asyncssh
# Only the benchmarks and the screenshot need these.
BENCH_PACKAGES := vsftpd curl lftp xvfb xauth dbus-x11 at-spi2-core python3-pyatspi libssl-dev
SCREENSHOT_PACKAGES := xvfb xauth imagemagick openbox

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

PREFIX ?= /usr/local

.PHONY: all deps install-packages configure build run test demo bench screenshot install deb format clean \
	translations

all: build

deps:
	@$(MAKE) --no-print-directory install-packages WANTED="$(PACKAGES)"

# Installs the packages of WANTED that are missing.
install-packages:
	@missing=""; for p in $(WANTED); do \
		dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
		echo "Installing:$$missing"; \
		$(SUDO) apt-get update && \
		DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y $$missing; \
	fi

configure: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/src/harbelune

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

demo: build
	/usr/bin/python3 scripts/demo.py $(BUILD_DIR)/src/harbelune

bench: build
	@$(MAKE) --no-print-directory install-packages WANTED="$(BENCH_PACKAGES)"
	/usr/bin/python3 scripts/bench.py $(BUILD_DIR)

screenshot: build
	@$(MAKE) --no-print-directory install-packages WANTED="$(SCREENSHOT_PACKAGES)"
	scripts/screenshot.sh $(BUILD_DIR)/src/harbelune screenshot.png

# PREFIX (default /usr/local) and DESTDIR as usual: make install PREFIX=/usr DESTDIR=/tmp/stage
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# A Debian package in $(BUILD_DIR): harbelune_<version>_<arch>.deb
deb: build
	cd $(BUILD_DIR) && cpack -G DEB

format:
	find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR)

# Reads every source again and brings translations/*.ts up to date: new texts
# wait there, marked unfinished, until they are translated (Qt Linguist).
translations: configure
	cmake --build $(BUILD_DIR) --target update_translations
