// Hands a finished report to the desktop host's Save dialog, or downloads it.

import { hasHost, invokeHost } from "../store/bridge";

const CHUNK = 8192;

/** Standard Base64 with "=" fill and no line breaks. */
export function bytesToBase64(bytes: Uint8Array): string {
  let binary = "";
  for (let offset = 0; offset < bytes.length; offset += CHUNK) {
    const chunk = bytes.subarray(offset, offset + CHUNK);
    binary += String.fromCharCode.apply(null, chunk as unknown as number[]);
  }
  return btoa(binary);
}

/**
 * Inside the host, asks it to save the bytes through its Save dialog; a user who
 * cancels saves nothing. When the host fails, or outside the host, the fallback
 * download runs instead.
 */
export async function saveReportBytes(
  bytes: Uint8Array,
  defaultName: string,
  filterName: string,
  filterExt: string,
  fallbackDownload: () => void | Promise<void>,
): Promise<void> {
  if (!hasHost()) {
    await fallbackDownload();
    return;
  }
  try {
    await invokeHost("save_report_file", {
      defaultName,
      dataB64: bytesToBase64(bytes),
      filterName,
      filterExt,
    });
  } catch (error) {
    console.error("save_report_file failed, falling back to browser download:", error);
    await fallbackDownload();
  }
}

/** A browser download of bytes under a file name, through a temporary link. */
export function downloadBytes(bytes: Uint8Array, fileName: string, mimeType: string): void {
  const blob = new Blob([bytes as BlobPart], { type: mimeType });
  const url = URL.createObjectURL(blob);
  const link = document.createElement("a");
  link.href = url;
  link.download = fileName;
  link.style.display = "none";
  document.body.appendChild(link);
  link.click();
  link.remove();
  // The download has started from the click; revoking later keeps slow browsers safe.
  setTimeout(() => URL.revokeObjectURL(url), 10_000);
}
