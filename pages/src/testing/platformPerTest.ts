// Each test starts as a page load does, with no platform chosen: a test that puts a host
// bridge on the window, or takes it away, then meets the platform it describes. The platform
// is imported only once the test file has loaded, so that the file's own module mocks hold
// for what the platform imports. Records are sealed under a data key of the test's own, as a
// page's start takes one before any screen writes.

import { beforeEach } from "vitest";

beforeEach(async () => {
  const { setPlatform } = await import("../platform");
  setPlatform(undefined);
  const { adoptDataKey } = await import("../store/dataKey");
  const { generateDataKey } = await import("../store/sealedRecord");
  adoptDataKey(await generateDataKey());
});
