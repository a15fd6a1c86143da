import { ImageUp, TriangleAlert, X } from "lucide-preact";
import { useRef, useState } from "preact/hooks";
import { describeLogoData, readLogoFile } from "./logoFile";

interface Props {
  value: string | null;
  onChange: (logoUrl: string | null) => void;
}

/**
 * The ticket logo: a web address as typed, or a picture from this computer kept in
 * the settings, which an offline counter can always print.
 */
export function LogoField({ value, onChange }: Props) {
  const [problem, setProblem] = useState<string | null>(null);
  const picker = useRef<HTMLInputElement>(null);
  const fromFile = describeLogoData(value);

  const choose = async (file: File | undefined) => {
    if (!file) return;
    const reading = await readLogoFile(file);
    if (reading.ok) {
      setProblem(null);
      onChange(reading.dataUrl);
    } else {
      setProblem(reading.message);
    }
  };

  return (
    <div class="admin-field">
      <label for="style-logo">Logo URL</label>
      <div class="logo-field-row">
        {fromFile ? (
          <input
            id="style-logo"
            type="text"
            readOnly
            value={`Picture from this computer (${fromFile})`}
          />
        ) : (
          <input
            id="style-logo"
            type="url"
            value={value ?? ""}
            placeholder="https://..."
            spellcheck={false}
            onInput={(e) => onChange(e.currentTarget.value === "" ? null : e.currentTarget.value)}
          />
        )}
        {fromFile && (
          <button
            type="button"
            class="btn btn-outline logo-button"
            aria-label="Remove the logo picture"
            title="Remove the logo picture"
            onClick={() => onChange(null)}
          >
            <X size={16} aria-hidden="true" />
          </button>
        )}
        <button
          type="button"
          class="btn btn-outline logo-button"
          onClick={() => picker.current?.click()}
        >
          <ImageUp size={16} aria-hidden="true" />
          Choose picture…
        </button>
        <input
          ref={picker}
          type="file"
          class="sr-only"
          tabIndex={-1}
          aria-hidden="true"
          accept="image/png,image/jpeg,image/svg+xml,.png,.jpg,.jpeg,.svg"
          onChange={(e) => {
            const input = e.currentTarget;
            void choose(input.files?.[0]).finally(() => (input.value = ""));
          }}
        />
      </div>
      <p class="admin-field-hint">
        A web address, or a PNG, JPEG or SVG picture of at most 256 KB from this computer (it works
        without a network).
      </p>
      {problem && (
        <p class="admin-field-problem" role="alert">
          <TriangleAlert size={14} aria-hidden="true" />
          {problem}
        </p>
      )}
    </div>
  );
}
