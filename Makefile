# The two commands of a newcomer: `make run` and `make test`.
# Both install the missing Debian packages first (with sudo when not root).

BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PORTABLE_DIR := $(BUILD_DIR)/portable

PACKAGES := cmake g++ make pkg-config \
	qt6-base-dev libgl-dev libsqlitecpp-dev libsqlite3-dev libxlsxwriter-dev \
	libgtest-dev libbenchmark-dev libminizip-dev libofx-dev \
	fonts-dejavu-core fonts-noto-color-emoji xvfb xauth poppler-utils sqlite3 \
	python3-openpyxl clang

SUDO := $(shell [ "$$(id -u)" = "0" ] || echo sudo)

.PHONY: all setup configure build programs portable run test clean

all: build

setup:
	@missing=""; \
	for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	else echo "All system packages present."; fi

configure: setup
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Only the two programs that go into the portable folder; `make test` (and
# `make build`) build everything else.
programs: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target portable_programs

# The portable folder: the program, its assets and the Assistant sub-folder.
# The program keeps its data beside its own executable, so it runs from there.
portable: programs
	@mkdir -p $(PORTABLE_DIR)/assets $(PORTABLE_DIR)/Assistant
	cp -f $(BUILD_DIR)/src/Zelvanor $(PORTABLE_DIR)/Zelvanor
	cp -f assets/* $(PORTABLE_DIR)/assets/ 2>/dev/null || true
	cp -f "$(BUILD_DIR)/assistant/Zelvanor Assistant" "$(PORTABLE_DIR)/Assistant/Zelvanor Assistant"
	@echo "Portable folder: $(PORTABLE_DIR)"

run: portable
	cd $(PORTABLE_DIR) && ./Zelvanor

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# A Debian package of the two programs, in $(BUILD_DIR)/packages/ (not part
# of `make test`). Its dependencies are computed by dpkg-shlibdeps, which
# dpkg-dev brings.
.PHONY: package
package: PACKAGES += dpkg-dev file
package: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target Zelvanor zelvanor_assistant_app
	cd $(BUILD_DIR) && cpack -G DEB
	@ls -1 $(BUILD_DIR)/packages/*.deb

clean:
	rm -rf $(BUILD_DIR)
